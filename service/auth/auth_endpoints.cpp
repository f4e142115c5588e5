#include "auth/auth_endpoints.h"

#include <optional>

#include "api/api_error.h"
#include "api/routes.h"
#include "http/json.h"
#include "peers/shared_changes.h"

namespace tapro {
namespace {

constexpr std::size_t kMaxUsernameLength = 200;
constexpr std::size_t kMaxPasswordLength = 1024;

void refuse_if_limited(Call& call, const RateLimiter& limiter, const std::string& key,
                       const std::string& what) {
  if (const auto wait = limiter.blocked_for(call.db, key, call.now)) {
    throw ApiError(http::status::too_many_requests,
                   "Too many failed sign-ins " + what + "; " + retry_text(*wait));
  }
}

Response tokens_answer(const TokenPair& tokens, const Session& session) {
  return json_response(http::status::ok, {{"access_token", tokens.access_token},
                                          {"refresh_token", tokens.refresh_token},
                                          {"user", session.user_json()}});
}

Response login(Call& call) {
  const JsonBody body = call.body();
  const std::string username = body.required_text("username", kMaxUsernameLength);
  const std::string password = body.required_text("password", kMaxPasswordLength, false);
  const std::string address(call.request[kPeerAddressField]);
  ServiceContext& context = call.context;
  refuse_if_limited(call, context.sign_in_by_name, username, "for this user name");
  refuse_if_limited(call, context.sign_in_by_address, address, "from this address");

  const Rows rows = call.db.query(
      "SELECT u.id, u.password_hash, b.is_active FROM users u "
      "JOIN businesses b ON b.id = u.business_id WHERE u.username = ?",
      {username});
  const bool matches = rows.empty() ? (context.hasher.verify_nothing(password), false)
                                    : context.hasher.verify(rows.front().text(1), password);
  if (!matches) {
    context.sign_in_by_name.record_failure(call.db, username, call.now);
    context.sign_in_by_address.record_failure(call.db, address, call.now);
    throw ApiError(http::status::unauthorized, "Invalid user name or password");
  }
  if (rows.front().integer(2) == 0) throw forbidden("This business is suspended");
  context.sign_in_by_name.forget(call.db, username);

  auto session = session_of_user(call.db, rows.front().text(0));
  if (!session) throw ApiError(http::status::unauthorized, "Invalid user name or password");
  // A hash kept at an older cost is replaced now that the password is known,
  // unless the password changed meanwhile.
  const std::string kept_hash = rows.front().text(1);
  const std::optional<std::string> renewed_hash = context.hasher.needs_rehash(kept_hash)
                                                      ? std::optional(context.hasher.hash(password))
                                                      : std::nullopt;
  call.begin_write();
  if (renewed_hash) {
    call.db.execute("UPDATE users SET password_hash = ? WHERE id = ? AND password_hash = ?",
                    {*renewed_hash, session->user_id, kept_hash});
  }
  return tokens_answer(issue_tokens(call.db, *session, call.now), *session);
}

Response refresh(Call& call) {
  const std::string token = call.body().required_text("refresh_token", 128);
  call.begin_write();
  const auto session = find_session(call.db, token, TokenKind::refresh, call.now);
  if (!session) {
    throw ApiError(http::status::unauthorized,
                   "This refresh token has expired or was revoked; sign in again");
  }
  // The refresh token stays valid until it expires, so the answer carries the
  // same one: a client that sends it twice (two tabs, a retry) is not signed out.
  return tokens_answer({issue_access_token(call.db, *session, call.now), token}, *session);
}

// Ends the caller's sign-in: its access and refresh tokens and its streams.
Response logout(Call& call) {
  revoke_sign_in(call.db, call.session.sign_in_id);
  call.share(change::sign_in_ended(call.session.sign_in_id));
  return make_response(http::status::no_content, "application/json", "");
}

}  // namespace

void add_auth_endpoints(Router& router, ServiceContext& context) {
  router.add(http::verb::post, "/auth/login",
             public_route(context, login, Writes::begun_by_handler));
  router.add(http::verb::post, "/auth/refresh",
             public_route(context, refresh, Writes::begun_by_handler));
  router.add(http::verb::post, "/auth/logout", staff_route(context, Access::everyone(), logout));
}

}  // namespace tapro
