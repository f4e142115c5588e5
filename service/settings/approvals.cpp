/*
 * Issues and spends approval tokens: the caller gets the plain token and the table its hash, so
 * spending one hashes the given text before looking for it.
 */
#include "settings/approvals.h"

#include "auth/tokens.h"

namespace tapro {

std::string issue_approval(Database& database, const std::string& business_id, TimePoint now) {
  std::string token = new_token();
  database.execute("DELETE FROM approvals WHERE expires_at < ?", {iso_time(now)});
  database.execute("INSERT INTO approvals (token_hash, business_id, expires_at) VALUES (?, ?, ?)",
                   {token_hash(token), business_id, iso_time(now + kApprovalLife)});
  return token;
}

bool consume_approval(Database& database, const std::string& business_id, const std::string& token,
                      TimePoint now) {
  if (token.empty() || token.size() > 128) return false;
  // Check and use are one DELETE, so a token that matched once finds no row the second time.
  return database.execute(
             "DELETE FROM approvals WHERE token_hash = ? AND business_id = ? AND expires_at > ?",
             {token_hash(token), business_id, iso_time(now)}) == 1;
}

}  // namespace tapro
