// Staff sign-in sessions: a pair of tokens per sign-in, stored hashed. An
// access token lives 8 hours and a refresh token 30 days; a refresh token may
// be used any number of times until it expires, and the access tokens it
// mints belong to the same sign-in. A session is valid only while its user
// exists and its business is active, so deleting the user or suspending the
// business ends it at the next request. Signing out ends one sign-in; a
// password change ends every other sign-in of the account.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "api/clock.h"
#include "store/database.h"
#include "tenancy/roles.h"

namespace tapro {

struct Session {
  std::string user_id;
  std::string business_id;
  Role role;
  std::string name;
  std::string username;
  std::string business_name;
  std::string sign_in_id;
  TimePoint expires_at;  // of the token the session was found by

  // The signed-in `User` record as sign-in and refresh answer it.
  nlohmann::json user_json() const;
};

struct TokenPair {
  std::string access_token;
  std::string refresh_token;
};

enum class TokenKind { access, refresh };

constexpr auto kAccessTokenLife = std::chrono::hours(8);
constexpr auto kRefreshTokenLife = std::chrono::hours(24 * 30);

// A new sign-in of `session`'s user; sets session.sign_in_id.
TokenPair issue_tokens(Database& database, Session& session, TimePoint now);
// Another access token of the session's sign-in.
std::string issue_access_token(Database& database, const Session& session, TimePoint now);

// The session of a token of `kind`, or nothing when it is unknown, expired,
// its user is gone or its business is suspended.
std::optional<Session> find_session(Database& database, const std::string& token, TokenKind kind,
                                    TimePoint now);

// The session of a user found by id (or by user name) within active businesses.
std::optional<Session> session_of_user(Database& database, const std::string& user_id);

void revoke_user_tokens(Database& database, const std::string& user_id);
void revoke_sign_in(Database& database, const std::string& sign_in_id);
// Every sign-in of the user but `kept_sign_in_id` (empty: every one).
void revoke_other_sign_ins(Database& database, const std::string& user_id,
                           const std::string& kept_sign_in_id);
void revoke_business_tokens(Database& database, const std::string& business_id);

}  // namespace tapro
