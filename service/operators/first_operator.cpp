/*
 * Looks for operators twice: first cheaply, so that ordinary starts skip the hashing, then inside
 * the write transaction, so that the insert rests on a check made in that same transaction.
 */
#include "operators/first_operator.h"

#include "api/ids.h"

namespace tapro {

std::optional<std::string> ensure_first_operator(Database& database, const PasswordHasher& hasher,
                                                 const std::string& username,
                                                 const std::string& password, TimePoint now) {
  if (!database.query("SELECT 1 FROM operators").empty()) return std::nullopt;
  const std::string chosen = password.empty() ? generate_password() : password;
  // Hashed before the write transaction opens, so the transaction does not last through the
  // hashing.
  const std::string hash = hasher.hash(chosen);
  WriteTransaction transaction(database);
  // Another instance starting at the same moment may have made it meanwhile.
  if (!database.query("SELECT 1 FROM operators").empty()) return std::nullopt;
  database.execute(
      "INSERT INTO operators (id, username, password_hash, created_at) VALUES (?, ?, ?, ?)",
      {new_uuid(), username, hash, iso_time(now)});
  transaction.commit();
  if (!password.empty()) return std::nullopt;
  return chosen;
}

}  // namespace tapro
