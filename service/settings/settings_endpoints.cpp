/*
 * Serves a business's settings: listing them, saving one by its key, and exchanging the supervisor
 * password for an approval token. Most settings are plain rows of one table, but the supervisor
 * password is kept hashed in a table of its own, and the list tells just whether one is set. The
 * two handlers that write call begin_write themselves, after their checks and the slow hashing,
 * which keeps the write transaction short. Their routes are therefore registered with
 * Writes::begun_by_handler.
 */
#include "settings/settings_endpoints.h"

#include "api/api_error.h"
#include "api/routes.h"
#include "auth/attempt_refusal.h"
#include "http/json.h"
#include "settings/approvals.h"
#include "settings/setting_rules.h"
#include "users/user_fields.h"

namespace tapro {
namespace {

constexpr std::size_t kMinSupervisorPasswordLength = 4;

bool has_supervisor_password(Call& call) {
  return !call.db
              .query("SELECT 1 FROM supervisor_passwords WHERE business_id = ?",
                     {call.session.business_id})
              .empty();
}

Response list_settings(Call& call) {
  nlohmann::json settings = nlohmann::json::array();
  for (const Row& row : call.db.query(
           "SELECT setting_key, value FROM settings WHERE business_id = ? ORDER BY setting_key",
           {call.session.business_id})) {
    settings.push_back({{"key", row.text(0)}, {"value", row.text(1)}});
  }
  // Added after the query, so it comes last and outside the key order.
  settings.push_back({{"key", kSupervisorPasswordSetKey},
                      {"value", has_supervisor_password(call) ? "true" : "false"}});
  return json_response(http::status::ok, settings);
}

Response save_supervisor_password(Call& call, const std::string& password) {
  // Hashed before begin_write, so the slow work does not hold the transaction open. An empty hash
  // stands for removal.
  const std::string hash = password.empty() ? "" : call.context.hasher.hash(password);
  call.begin_write();
  // Deleting first lets the same steps serve a first password, a change and a removal.
  call.db.execute("DELETE FROM supervisor_passwords WHERE business_id = ?",
                  {call.session.business_id});
  if (!hash.empty()) {
    call.db.execute("INSERT INTO supervisor_passwords (business_id, password_hash) VALUES (?, ?)",
                    {call.session.business_id, hash});
  }
  return json_response(http::status::ok,
                       {{"key", kSupervisorPasswordKey}, {"is_set", !hash.empty()}});
}

Response save_setting(Call& call) {
  const auto found = call.params.find("key");
  const std::string key = found == call.params.end() ? "" : found->second;
  const JsonBody body = call.body();
  // Branches off before the general path, which would store the password as plain text in the
  // table that list_settings returns.
  if (key == kSupervisorPasswordKey) {
    // An empty value removes the password.
    const auto password = body.optional_text("value", kMaxPasswordLength);
    if (!password) throw bad_request("Field value is required");
    // An empty text skips the length check because it means removal; 3 characters are refused and
    // 4 accepted.
    if (!password->empty() && character_count(*password) < kMinSupervisorPasswordLength) {
      throw bad_request("Supervisor password must be at least " +
                        std::to_string(kMinSupervisorPasswordLength) + " characters");
    }
    return save_supervisor_password(call, *password);
  }
  // Just an outer bound: check_setting then applies the limit of 2,000 characters, so a text of
  // 5,000 gets its message.
  const auto value = body.optional_text("value", 1'000'000);
  if (!value) throw bad_request("Field value is required");
  check_setting(key, *value);
  call.begin_write();
  call.db.execute("DELETE FROM settings WHERE business_id = ? AND setting_key = ?",
                  {call.session.business_id, key});
  call.db.execute("INSERT INTO settings (business_id, setting_key, value) VALUES (?, ?, ?)",
                  {call.session.business_id, key, *value});
  return json_response(http::status::ok, {{"key", key}, {"value", *value}});
}

Response verify_supervisor_password(Call& call) {
  const std::string password = call.body().required_text("password", kMaxPasswordLength, false);
  // Looked up before an attempt is claimed, so a business without a password uses up none of the
  // user's tries.
  const Rows rows =
      call.db.query("SELECT password_hash FROM supervisor_passwords WHERE business_id = ?",
                    {call.session.business_id});
  if (rows.empty()) {
    throw conflict("No supervisor password is set; ask an administrator to set one in Settings");
  }
  // Claimed before the slow check, so guesses sent at once all count.
  const RateLimiter& limiter = call.context.supervisor_checks;
  // Counted per user within a business, so one person's wrong guesses do not hold up a colleague.
  const std::string limit_key = call.session.business_id + "/" + call.session.user_id;
  if (const auto wait = limiter.claim(call.db, limit_key, call.now)) {
    return too_many_attempts("Too many wrong supervisor passwords", *wait);
  }
  if (!call.context.hasher.verify(rows.front().text(0), password)) {
    throw forbidden("Incorrect password");
  }
  // Reached after a correct password, so earlier mistakes stop counting against the user.
  limiter.forget(call.db, limit_key);
  // The answer carries a secret, so it is never kept for a repeat: a repeat
  // checks the password again and gets a token of its own.
  call.idempotency_key.clear();
  call.begin_write();
  // The stored expiry and the one sent both come from call.now, so they agree.
  return json_response(
      http::status::ok,
      {{"approval_token", issue_approval(call.db, call.session.business_id, call.now)},
       {"expires_at", iso_time(call.now + kApprovalLife)}});
}

}  // namespace

void add_settings_endpoints(Router& router, ServiceContext& context) {
  router.add(http::verb::get, "/settings",
             staff_list_route(context, Access::everyone(), list_settings));
  // Saving needs an administrator, while listing and verifying are open to everyone.
  router.add(
      http::verb::put, "/settings/:key",
      staff_route(context, Access::administrators(), save_setting, Writes::begun_by_handler));
  router.add(http::verb::post, "/settings/supervisorPassword/verify",
             staff_route(context, Access::everyone(), verify_supervisor_password,
                         Writes::begun_by_handler));
}

}  // namespace tapro
