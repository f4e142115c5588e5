#include "setup/setup_endpoints.h"

#include "api/api_error.h"
#include "api/ids.h"
#include "api/routes.h"
#include "auth/attempt_refusal.h"
#include "auth/login_answer.h"
#include "businesses/business_records.h"
#include "http/forwarded_address.h"
#include "http/json.h"
#include "setup/setup_code.h"
#include "users/user_fields.h"

namespace tapro {
namespace {

constexpr std::size_t kMaxSetupCodeLength = 32;

ApiError already_set_up() {
  return conflict("This Tapro service already has a business: sign in instead");
}

std::string caller_address(const Call& call) {
  return std::string(call.request[kPeerAddressField]);
}

// Someone at the server itself may set it up; anyone else must show they can
// read its start-up output. A proxy on the server that relays another
// machine's request counts as that machine, trusted or not.
bool code_required(const Call& call) {
  return !is_loopback_address(caller_address(call)) ||
         forwarded_from_elsewhere(call.request["X-Forwarded-For"]);
}

Response setup_state(Call& call) {
  return json_response(http::status::ok,
                       {{"needed", setup_needed(call.db)}, {"code_required", code_required(call)}});
}

// A refusal when the caller must send the code and has not sent the right
// one. Wrong codes count against the caller's address, claimed before the
// check so guesses sent at once all count.
std::optional<Response> code_refusal(Call& call, const JsonBody& body) {
  if (!code_required(call)) return std::nullopt;
  const ApiError refusal = forbidden("Enter the set-up code from the server's log");
  const std::string sent = body.optional_text("setup_code", kMaxSetupCodeLength).value_or("");
  if (sent.empty()) throw refusal;
  const RateLimiter& limiter = call.context.setup_code_checks;
  const std::string address = caller_address(call);
  if (const auto wait = limiter.claim(call.db, address, call.now)) {
    return too_many_attempts("Too many wrong set-up codes from this address", *wait);
  }
  if (!call.context.setup_code.matches(sent)) throw refusal;
  limiter.forget(call.db, address);
  return std::nullopt;
}

// The first active plan, when the operator made any; otherwise none, which
// leaves a bar that runs its own service without limits.
std::optional<std::string> first_active_plan(Database& database) {
  const Rows plans = database.query(
      "SELECT id FROM plans WHERE is_active = 1 AND is_deleted = 0 ORDER BY created_at, id LIMIT "
      "1");
  if (plans.empty()) return std::nullopt;
  return plans.front().text(0);
}

Response set_up(Call& call) {
  if (!setup_needed(call.db)) throw already_set_up();
  const JsonBody body = call.body();
  NewBusiness business{new_uuid(), body.required_text("business_name", kMaxNameLength), "",
                       std::nullopt};
  const std::string owner_name = body.required_text("owner_name", kMaxNameLength);
  const std::string username = body.required_text("username", kMaxUsernameLength);
  const std::string password = new_account_password(body, "password");
  if (auto refusal = code_refusal(call, body)) return std::move(*refusal);
  const std::string password_hash = call.context.hasher.hash(password);

  call.begin_write();
  // Checked again under the write lock: of two set-ups at once, the second
  // finds the first one's business here.
  if (!setup_needed(call.db)) throw already_set_up();
  business.plan_id = first_active_plan(call.db);
  insert_business(call.db, business, call.now_text());
  const std::string owner_id = new_uuid();
  insert_user(call.db, {owner_id, business.id, owner_name, username, "", "admin", password_hash},
              call.now_text());
  auto session = session_of_user(call.db, owner_id);
  if (!session) throw std::runtime_error("the new owner's account cannot be read back");
  call.after_commit.push_back([&code = call.context.setup_code] { code.use_up(); });
  return json_response(http::status::created, signed_in_answer(call.db, *session, "", call.now));
}

}  // namespace

void add_setup_endpoints(Router& router, ServiceContext& context) {
  router.add(http::verb::get, "/setup", public_route(context, setup_state));
  router.add(http::verb::post, "/setup", public_route(context, set_up, Writes::begun_by_handler));
}

}  // namespace tapro
