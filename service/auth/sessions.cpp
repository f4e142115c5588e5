/*
 * Issues, finds and revokes the tokens in the `sessions` table. Issuing writes a row under the
 * token's hash and hands the plain token to the caller; finding hashes the presented token and
 * joins its row to the user and business, so name and role are read fresh each time. The sign-in
 * id ties an access token to the refresh token it came with, and revoking is deleting rows by that
 * id, by user or by business.
 */
#include "auth/sessions.h"

#include "auth/tokens.h"

namespace tapro {
namespace {

// Marks an id that find_session makes up for a row without one: this prefix plus the token's hash.
// The ids from new_token are hex and hold no colon, so the two kinds can't be confused.
const std::string kOwnTokenPrefix = "token:";

const char* kind_text(TokenKind kind) { return kind == TokenKind::access ? "access" : "refresh"; }

constexpr const char* kUserColumns =
    "SELECT u.id, u.business_id, u.role, u.name, u.username, b.name";
constexpr const char* kUserTables = " FROM users u JOIN businesses b ON b.id = u.business_id ";

// Reads columns by position, 0 to 5 in the order of kUserColumns, so a new column there shifts the
// 6 and 7 that find_session reads. A role that parse_role does not know gives no session. The
// sign-in id and expiry stay blank for the caller to fill.
std::optional<Session> session_from(const Rows& rows) {
  if (rows.empty()) return std::nullopt;
  const Row& row = rows.front();
  const auto role = parse_role(row.text(2));
  if (!role) return std::nullopt;
  return Session{row.text(0), row.text(1), *role, row.text(3), row.text(4), row.text(5), {}, {}};
}

void store_token(Database& database, const std::string& token, TokenKind kind,
                 const Session& session, TimePoint expires) {
  database.execute(
      "INSERT INTO sessions (token_hash, kind, user_id, business_id, expires_at, sign_in_id) "
      "VALUES (?, ?, ?, ?, ?, ?)",
      {token_hash(token), std::string(kind_text(kind)), session.user_id, session.business_id,
       iso_time(expires), session.sign_in_id});
}

}  // namespace

nlohmann::json Session::user_json() const {
  return {{"id", user_id},
          {"name", name},
          {"username", username},
          {"role", role_name(role)},
          {"business_id", business_id},
          {"business_name", business_name}};
}

std::string issue_access_token(Database& database, const Session& session, TimePoint now) {
  std::string token = new_token();
  store_token(database, token, TokenKind::access, session, now + kAccessTokenLife);
  // Expired tokens of this user go when a new one comes, so the table stays small.
  database.execute("DELETE FROM sessions WHERE user_id = ? AND expires_at < ?",
                   {session.user_id, iso_time(now)});
  return token;
}

TokenPair issue_tokens(Database& database, Session& session, TimePoint now) {
  // Set before either token is stored, because store_token writes this id into both rows.
  session.sign_in_id = new_token();
  TokenPair pair{issue_access_token(database, session, now), new_token()};
  store_token(database, pair.refresh_token, TokenKind::refresh, session, now + kRefreshTokenLife);
  return pair;
}

std::optional<Session> find_session(Database& database, const std::string& token, TokenKind kind,
                                    TimePoint now) {
  // new_token makes 64 characters, so a longer text than 128 can't match and is refused before any
  // hashing or query.
  if (token.empty() || token.size() > 128) return std::nullopt;
  const Rows rows = database.query(
      sql_of({kUserColumns, ", s.sign_in_id, s.expires_at", kUserTables,
              "JOIN sessions s ON s.user_id = u.id "
              "WHERE s.token_hash = ? AND s.kind = ? AND s.expires_at > ? AND b.is_active = 1"}),
      {token_hash(token), std::string(kind_text(kind)), iso_time(now)});
  auto session = session_from(rows);
  if (!session) return std::nullopt;
  const Row& row = rows.front();
  // A token from before sign-ins had ids is a sign-in of its own.
  session->sign_in_id = row.is_null(6) ? kOwnTokenPrefix + token_hash(token) : row.text(6);
  // An unreadable expiry becomes `now`, so SessionCache::find, which wants an expiry still ahead,
  // does not serve this session later.
  session->expires_at = parse_iso_time(row.text(7)).value_or(now);
  return session;
}

std::optional<Session> session_of_user(Database& database, const std::string& user_id) {
  return session_from(
      database.query(sql_of({kUserColumns, kUserTables, "WHERE u.id = ?"}), {user_id}));
}

void revoke_user_tokens(Database& database, const std::string& user_id) {
  database.execute("DELETE FROM sessions WHERE user_id = ?", {user_id});
}

void revoke_sign_in(Database& database, const std::string& sign_in_id) {
  // For a made-up id this removes the access tokens minted under it, which were stored with that
  // id. The old token's own row holds NULL there, so it takes the second delete, by hash.
  database.execute("DELETE FROM sessions WHERE sign_in_id = ?", {sign_in_id});
  if (sign_in_id.starts_with(kOwnTokenPrefix)) {
    database.execute("DELETE FROM sessions WHERE token_hash = ?",
                     {sign_in_id.substr(kOwnTokenPrefix.size())});
  }
}

void revoke_other_sign_ins(Database& database, const std::string& user_id,
                           const std::string& kept_sign_in_id) {
  // In SQL, NULL <> ? is not true, so without the IS NULL test rows lacking a sign-in id would
  // survive.
  database.execute(
      "DELETE FROM sessions WHERE user_id = ? AND (sign_in_id IS NULL OR sign_in_id <> ?)",
      {user_id, kept_sign_in_id});
}

void revoke_business_tokens(Database& database, const std::string& business_id) {
  database.execute("DELETE FROM sessions WHERE business_id = ?", {business_id});
}

}  // namespace tapro
