#include "auth/auth_endpoints.h"

#include <optional>
#include <vector>

#include "api/api_error.h"
#include "api/routes.h"
#include "auth/attempt_refusal.h"
#include "auth/device_keys.h"
#include "auth/login_answer.h"
#include "auth/tokens.h"
#include "http/json.h"
#include "peers/shared_changes.h"

namespace tapro {
namespace {

constexpr std::size_t kMaxUsernameLength = 200;
constexpr std::size_t kMaxPasswordLength = 1024;

// One count a sign-in attempt is charged to. After the right password the
// account's or device key's count is cleared and the address's attempt only
// taken back: strangers share the address, and one success must not wipe
// their failures.
struct Charge {
  const RateLimiter& limiter;
  std::string key;
  std::string refusal;
  bool cleared_by_success;
};

// With a live device key of the account the attempt counts against that key
// alone, so a till that signed in before is not held back by strangers; a
// stolen till is still slowed by its own key's count.
std::vector<Charge> charges_of(ServiceContext& context, const std::string& device_key,
                               const std::string& username, const std::string& address) {
  if (!device_key.empty()) {
    return {{context.sign_in_by_device, token_hash(device_key),
             "Too many failed sign-ins on this till", true}};
  }
  return {
      {context.sign_in_by_name, username, "Too many failed sign-ins for this user name", true},
      {context.sign_in_by_address, address, "Too many failed sign-ins from this address", false}};
}

// Claims the attempt on every count; when one must wait, the others' claims
// are taken back and the answer is its 429.
std::optional<Response> claim_all(Call& call, const std::vector<Charge>& charges) {
  for (std::size_t index = 0; index < charges.size(); ++index) {
    const Charge& charge = charges[index];
    if (const auto wait = charge.limiter.claim(call.db, charge.key, call.now)) {
      for (std::size_t claimed = 0; claimed < index; ++claimed) {
        charges[claimed].limiter.release(call.db, charges[claimed].key, call.now);
      }
      return too_many_attempts(charge.refusal, *wait);
    }
  }
  return std::nullopt;
}

void settle_success(Call& call, const std::vector<Charge>& charges) {
  for (const Charge& charge : charges) {
    if (charge.cleared_by_success) {
      charge.limiter.forget(call.db, charge.key);
    } else {
      charge.limiter.release(call.db, charge.key, call.now);
    }
  }
}

Response login(Call& call) {
  const JsonBody body = call.body();
  const std::string username = body.required_text("username", kMaxUsernameLength);
  const std::string password = body.required_text("password", kMaxPasswordLength, false);
  const std::string sent_device_key = body.optional_text("device_key", 128).value_or("");
  const std::string address(call.request[kPeerAddressField]);
  ServiceContext& context = call.context;

  const Rows rows = call.db.query(
      "SELECT u.id, u.password_hash, b.is_active FROM users u "
      "JOIN businesses b ON b.id = u.business_id WHERE u.username = ?",
      {username});
  // A key that is not the account's own counts as none.
  const std::string device_key =
      !rows.empty() && is_device_key_of(call.db, sent_device_key, rows.front().text(0), call.now)
          ? sent_device_key
          : "";
  const std::vector<Charge> charges = charges_of(context, device_key, username, address);
  if (auto refusal = claim_all(call, charges)) return std::move(*refusal);

  const bool matches = rows.empty() ? (context.hasher.verify_nothing(password), false)
                                    : context.hasher.verify(rows.front().text(1), password);
  if (!matches) throw ApiError(http::status::unauthorized, "Invalid user name or password");
  settle_success(call, charges);
  if (rows.front().integer(2) == 0) throw forbidden("This business is suspended");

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
  return json_response(http::status::ok, signed_in_answer(call.db, *session, device_key, call.now));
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
  return json_response(
      http::status::ok,
      tokens_json({issue_access_token(call.db, *session, call.now), token}, *session));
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
