/*
 * Checks and stores account fields. A row goes in only after its user name is found free, and rows
 * selected with kUserColumns are turned into the JSON sent to clients.
 */
#include "users/user_fields.h"

#include "api/api_error.h"

namespace tapro {

void insert_user(Database& database, const NewUser& user, const std::string& now) {
  if (!database.query("SELECT 1 FROM users WHERE username = ?", {user.username}).empty()) {
    throw conflict("The user name " + user.username + " is taken; choose another");
  }
  // An empty email is stored as NULL, which user_json then leaves out of the answer.
  database.execute(
      "INSERT INTO users (id, business_id, name, username, email, role, password_hash, "
      "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {user.id, user.business_id, user.name, user.username,
       user.email.empty() ? Value(nullptr) : Value(user.email), user.role, user.password_hash,
       now});
}

std::string new_account_password(const JsonBody& body, const std::string& field) {
  std::string password = body.required_text(field, kMaxPasswordLength, false);
  if (character_count(password) < kMinPasswordLength) {
    throw bad_request("Password must be at least " + std::to_string(kMinPasswordLength) +
                      " characters");
  }
  return password;
}

nlohmann::json user_json(const Row& row) {
  // The indexes follow the order of kUserColumns, so the two must change together. Index 3, the
  // email, is added separately because it may be NULL.
  nlohmann::json user = {{"id", row.text(0)},          {"name", row.text(1)},
                         {"username", row.text(2)},    {"role", row.text(4)},
                         {"business_id", row.text(5)}, {"created_at", row.text(6)}};
  if (!row.is_null(3)) user["email"] = row.text(3);
  return user;
}

}  // namespace tapro
