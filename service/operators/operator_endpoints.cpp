/*
 * Serves the operator console: signing in and out, listing, creating and changing businesses,
 * listing the users of all businesses, and changing the operator's password.
 * add_operator_endpoints binds each handler to its path; apart from sign-in, every route goes
 * through operator_route. Handlers that hash or verify a password are registered with
 * Writes::begun_by_handler and call begin_write only once that slow work is done, which keeps the
 * write short. The business handlers share one query and one JSON shape, so listing, creating and
 * updating describe a business alike.
 */
#include "operators/operator_endpoints.h"

#include "api/api_error.h"
#include "api/ids.h"
#include "api/routes.h"
#include "auth/attempt_refusal.h"
#include "auth/sessions.h"
#include "businesses/business_records.h"
#include "http/json.h"
#include "operators/operator_sessions.h"
#include "peers/shared_changes.h"
#include "users/user_fields.h"

namespace tapro {
namespace {

constexpr std::size_t kMinOperatorPassword = 6;

// Attempts are limited by peer address, not by user name. Each attempt claims its place first and
// gives it back only after a correct password, so an operator who signs in properly does not use
// up the allowance.
Response sign_in(Call& call) {
  const JsonBody body = call.body();
  const std::string username = body.required_text("username", kMaxUsernameLength);
  const std::string password = body.required_text("password", kMaxPasswordLength, false);
  const std::string address(call.request[kPeerAddressField]);
  // Claimed before the slow check, so guesses sent at once all count.
  const RateLimiter& limiter = call.context.operator_sign_in;
  if (const auto wait = limiter.claim(call.db, address, call.now)) {
    return too_many_attempts("Too many failed operator sign-ins from this address", *wait);
  }
  const Rows rows =
      call.db.query("SELECT id, password_hash FROM operators WHERE username = ?", {username});
  // An unknown user name still goes through the hasher by way of verify_nothing; the comma
  // operator drops that result and yields false. Both kinds of failure then end in the same 401,
  // so the answer does not tell which names exist.
  const bool matches = rows.empty() ? (call.context.hasher.verify_nothing(password), false)
                                    : call.context.hasher.verify(rows.front().text(1), password);
  if (!matches) throw ApiError(http::status::unauthorized, "Invalid user name or password");
  limiter.release(call.db, address, call.now);
  call.begin_write();
  const std::string id = rows.front().text(0);
  return json_response(http::status::ok, {{"token", issue_operator_token(call.db, id, call.now)},
                                          {"admin", {{"id", id}, {"username", username}}}});
}

// Ends the console's sign-in: its token stops working at once.
Response sign_out(Call& call) {
  revoke_operator_token(call.db, call.request);
  return make_response(http::status::no_content, "application/json", "");
}

// Reads columns by position, so it must stay in step with the select list of kBusinessQuery.
// Columns 2 to 4 may be null and become JSON null; is_active is stored as an integer, where
// anything but 0 means true.
nlohmann::json business_json(const Row& row) {
  auto optional = [&](std::size_t column) {
    return row.is_null(column) ? nlohmann::json() : nlohmann::json(row.text(column));
  };
  return {{"id", row.text(0)},          {"name", row.text(1)},
          {"owner_email", optional(2)}, {"plan_id", optional(3)},
          {"plan_name", optional(4)},   {"is_active", row.integer(5) != 0},
          {"created_at", row.text(6)}};
}

// The LEFT JOIN keeps businesses that have no plan; their plan name is then null. Callers add
// their own WHERE or ORDER BY.
constexpr const char* kBusinessQuery =
    "SELECT b.id, b.name, b.owner_email, b.plan_id, p.name, b.is_active, b.created_at "
    "FROM businesses b LEFT JOIN plans p ON p.id = b.plan_id ";

// Throws when the id is unknown, so callers can use the row without checking.
Row find_business(Call& call, const std::string& id) {
  Rows rows = call.db.query(sql_of({kBusinessQuery, "WHERE b.id = ?"}), {id});
  if (rows.empty()) throw not_found("Business " + id);
  return std::move(rows.front());
}

Response list_businesses(Call& call) {
  nlohmann::json businesses = nlohmann::json::array();
  // Newest first; the id settles the order of businesses created at the same moment.
  for (const Row& row :
       call.db.query(sql_of({kBusinessQuery, "ORDER BY b.created_at DESC, b.id"}))) {
    businesses.push_back(business_json(row));
  }
  return json_response(http::status::ok, businesses);
}

// A missing or empty plan_id gives nothing: create_business then stores no plan, and
// update_business leaves the current one. A given id must name a plan that is not marked deleted.
std::optional<std::string> plan_of(Call& call, const JsonBody& body) {
  const auto plan_id = body.optional_text("plan_id", kMaxIdLength);
  if (!plan_id || plan_id->empty()) return std::nullopt;
  if (call.db.query("SELECT 1 FROM plans WHERE id = ? AND is_deleted = 0", {*plan_id}).empty()) {
    throw bad_request("Field plan_id names no plan");
  }
  return plan_id;
}

// Asks only for an '@', so "a@b" passes. create_business relies on that character being there when
// it cuts the owner's name out of the address.
std::string owner_email(const JsonBody& body) {
  std::string email = body.required_text("owner_email", kMaxUsernameLength);
  if (email.find('@') == std::string::npos) {
    throw bad_request("Field owner_email must be an e-mail address");
  }
  return email;
}

Response create_business(Call& call) {
  const JsonBody body = call.body();
  NewBusiness business{new_uuid(), body.required_text("name", kMaxNameLength), owner_email(body),
                       std::nullopt};
  const std::string password_hash =
      call.context.hasher.hash(new_account_password(body, "owner_password"));
  call.begin_write();
  // Checked after the write begins, so that the plan check and the insert belong to the same
  // write.
  business.plan_id = plan_of(call, body);
  insert_business(call.db, business, call.now_text());
  // The owner signs in with the e-mail address as user name.
  const std::string owner_name = business.owner_email.substr(0, business.owner_email.find('@'));
  insert_user(call.db,
              {new_uuid(), business.id, owner_name, business.owner_email, business.owner_email,
               "admin", password_hash},
              call.now_text());
  // Read back through the join, so the answer has the plan's name as well as its id.
  return json_response(http::status::created, business_json(find_business(call, business.id)));
}

Response update_business(Call& call) {
  const std::string id = call.path_id("id", "Business");
  // Called only for its refusal: an unknown id ends here, before the body is read or a row
  // changed.
  find_business(call, id);
  const JsonBody body = call.body();
  // A field the body leaves out keeps its stored value.
  if (body.has("name")) {
    call.db.execute("UPDATE businesses SET name = ? WHERE id = ?",
                    {body.required_text("name", kMaxNameLength), id});
  }
  if (body.has("owner_email")) {
    call.db.execute("UPDATE businesses SET owner_email = ? WHERE id = ?", {owner_email(body), id});
  }
  if (const auto plan_id = plan_of(call, body)) {
    call.db.execute("UPDATE businesses SET plan_id = ? WHERE id = ?", {*plan_id, id});
  }
  // Sending true only sets the column; it does not bring back tokens revoked by an earlier
  // suspension.
  if (const auto active = body.optional_bool("is_active")) {
    call.db.execute("UPDATE businesses SET is_active = ? WHERE id = ?",
                    {std::int64_t{*active}, id});
    if (!*active) {
      // Suspension signs everyone out at once: tokens and open streams.
      revoke_business_tokens(call.db, id);
      call.share(change::business_ended(id));
    }
  }
  return json_response(http::status::ok, business_json(find_business(call, id)));
}

Response list_all_users(Call& call) {
  nlohmann::json users = nlohmann::json::array();
  for (const Row& row : call.db.query(
           "SELECT u.id, u.name, u.username, u.email, u.role, u.business_id, u.created_at, b.name "
           "FROM users u JOIN businesses b ON b.id = u.business_id "
           "ORDER BY b.name, u.created_at")) {
    nlohmann::json user = user_json(row);
    // Column 7 is the joined business name, added to what user_json makes of the row.
    user["business_name"] = row.text(7);
    users.push_back(std::move(user));
  }
  return json_response(http::status::ok, users);
}

Response change_password(Call& call) {
  const JsonBody body = call.body();
  const std::string current = body.required_text("current_password", kMaxPasswordLength, false);
  const std::string replacement = body.required_text("new_password", kMaxPasswordLength, false);
  // Compared in characters, the unit the message names: five are refused, six pass.
  if (character_count(replacement) < kMinOperatorPassword) {
    throw bad_request("Password must be at least 6 characters");
  }
  const Rows rows =
      call.db.query("SELECT password_hash FROM operators WHERE id = ?", {call.operator_id});
  // An operator whose record is gone gets the same refusal as one who gives a wrong password.
  if (rows.empty() || !call.context.hasher.verify(rows.front().text(0), current)) {
    throw forbidden("Current password is incorrect");
  }
  const std::string hash = call.context.hasher.hash(replacement);
  call.begin_write();
  call.db.execute("UPDATE operators SET password_hash = ? WHERE id = ?", {hash, call.operator_id});
  // The console that made the change stays signed in; every other ends.
  call.db.execute("DELETE FROM operator_sessions WHERE operator_id = ? AND token_hash <> ?",
                  {call.operator_id, operator_token_hash(call.request)});
  return json_response(http::status::ok, {{"message", "Password updated successfully"}});
}

}  // namespace

void add_operator_endpoints(Router& router, ServiceContext& context) {
  // Public, since the caller has no operator token until this route issues one.
  router.add(http::verb::post, "/super-admin/login",
             public_route(context, sign_in, Writes::begun_by_handler));
  router.add(http::verb::post, "/super-admin/logout", operator_route(context, sign_out));
  router.add(http::verb::get, "/super-admin/businesses", operator_route(context, list_businesses));
  router.add(http::verb::post, "/super-admin/businesses",
             operator_route(context, create_business, Writes::begun_by_handler));
  router.add(http::verb::put, "/super-admin/businesses/:id",
             operator_route(context, update_business));
  router.add(http::verb::get, "/super-admin/users", operator_route(context, list_all_users));
  router.add(http::verb::put, "/super-admin/password",
             operator_route(context, change_password, Writes::begun_by_handler));
}

}  // namespace tapro
