/*
 * Operator sign-ins live as rows of operator_sessions that hold a hash of the token and an expiry
 * time. The plain token exists only in the value issue_operator_token returns, so the other
 * functions hash the request's bearer token before they touch the table.
 */
#include "operators/operator_sessions.h"

#include "api/api_error.h"
#include "auth/tokens.h"

namespace tapro {

std::string issue_operator_token(Database& database, const std::string& operator_id,
                                 TimePoint now) {
  std::string token = new_token();
  // Sign-in also sweeps out expired rows of every operator. require_operator compares expires_at
  // itself, so a row still waiting for this sweep no longer signs anyone in.
  database.execute("DELETE FROM operator_sessions WHERE expires_at < ?", {iso_time(now)});
  database.execute(
      "INSERT INTO operator_sessions (token_hash, operator_id, expires_at) VALUES (?, ?, ?)",
      {token_hash(token), operator_id, iso_time(now + kOperatorTokenLife)});
  return token;
}

std::string require_operator(Database& database, const Request& request, TimePoint now) {
  const std::string token = bearer_token(request[http::field::authorization]);
  // An empty token or one over 128 characters gets no rows without being hashed or queried, and
  // ends in the same 401 as an unknown or expired one.
  const Rows rows = token.empty() || token.size() > 128
                        ? Rows{}
                        : database.query(
                              "SELECT s.operator_id FROM operator_sessions s "
                              "JOIN operators o ON o.id = s.operator_id "
                              "WHERE s.token_hash = ? AND s.expires_at > ?",
                              {token_hash(token), iso_time(now)});
  if (rows.empty()) {
    throw ApiError(http::status::unauthorized,
                   "Sign in to the operator console first; your operator session is missing or "
                   "has expired");
  }
  return rows.front().text(0);
}

std::string operator_token_hash(const Request& request) {
  return token_hash(bearer_token(request[http::field::authorization]));
}

void revoke_operator_token(Database& database, const Request& request) {
  database.execute("DELETE FROM operator_sessions WHERE token_hash = ?",
                   {operator_token_hash(request)});
}

}  // namespace tapro
