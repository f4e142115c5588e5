/*
 * Lets administrators list, add and delete the accounts of their business, and lets anyone signed
 * in change their own profile. The queries on users are bound to the session's business, so an id
 * from another business is answered as not found. Creating and updating check the body and hash
 * the password first, then call begin_write, make the changes and read the row back through
 * find_user for the answer. A new password or a deletion also revokes sign-ins and passes that on
 * through call.share.
 */
#include "users/users_endpoints.h"

#include "api/api_error.h"
#include "api/record_ids.h"
#include "api/routes.h"
#include "http/json.h"
#include "peers/shared_changes.h"
#include "plans/plan_limits.h"
#include "users/user_fields.h"

namespace tapro {
namespace {

// Serves both as the existence check before a change and as the read that fills the answer after
// one.
Row find_user(Call& call, const std::string& id) {
  Rows rows = call.db.query(
      sql_of({"SELECT ", kUserColumns, " FROM users WHERE business_id = ? AND id = ?"}),
      {call.session.business_id, id});
  if (rows.empty()) throw not_found("User " + id);
  return std::move(rows.front());
}

// parse_role only decides whether the text is accepted; the text itself is returned, since that is
// what the role column stores.
std::string valid_role(const JsonBody& body) {
  std::string role = body.required_text("role", 20);
  if (!parse_role(role)) {
    throw bad_request("Field role must be one of admin, supervisor, bartender or server");
  }
  return role;
}

// Checked inside the write, after the change: a business whose last
// administrator steps down could no longer manage its staff, bars or settings.
void require_an_administrator(Call& call) {
  // Sees the role just written by update_user: if the only administrator becomes a server, no row
  // is found, and the thrown conflict keeps the change from being committed.
  if (call.db
          .query("SELECT 1 FROM users WHERE business_id = ? AND role = 'admin' LIMIT 1",
                 {call.session.business_id})
          .empty()) {
    throw conflict(
        "The business needs at least one administrator; make another member administrator "
        "first");
  }
}

// A new password ends every sign-in of the account made with the old one;
// whoever changes their own password stays signed in where they did it.
void end_other_sign_ins(Call& call, const std::string& user_id) {
  // The session's sign-in is kept only when the caller changes their own password. When an
  // administrator sets someone else's, that sign-in belongs to another account and is not passed
  // on.
  const std::string kept = user_id == call.session.user_id ? call.session.sign_in_id : "";
  revoke_other_sign_ins(call.db, user_id, kept);
  call.share(change::other_sign_ins_ended(user_id, kept));
}

Response list_users(Call& call) {
  nlohmann::json users = nlohmann::json::array();
  for (const Row& row :
       call.db.query(sql_of({"SELECT ", kUserColumns,
                             " FROM users WHERE business_id = ? ORDER BY created_at"}),
                     {call.session.business_id})) {
    users.push_back(user_json(row));
  }
  return json_response(http::status::ok, users);
}

Response create_user(Call& call) {
  const JsonBody body = call.body();
  // Braces evaluate left to right in the order of NewUser's members, so the first bad field is the
  // one reported. The hash is filled in by the next statement.
  NewUser user{claim_record_id(call.db, call.session.business_id, body, "users", "user"),
               call.session.business_id,
               body.required_text("name", kMaxNameLength),
               body.required_text("username", kMaxUsernameLength),
               body.optional_text("email", kMaxUsernameLength).value_or(""),
               valid_role(body),
               ""};
  user.password_hash = call.context.hasher.hash(new_account_password(body, "password"));
  // Password hashing is slow by design, so it is finished before the write begins. The plan's room
  // check and the insert then belong to the same write.
  call.begin_write();
  require_room_for_one_more(call.db, call.session.business_id, PlanLimit::users);
  insert_user(call.db, user, call.now_text());
  return json_response(http::status::created, user_json(find_user(call, user.id)));
}

// The profile form: anyone may change their own name and password; an
// administrator may change those of anyone in the business, and their role.
Response update_user(Call& call) {
  const std::string id = call.path_id("id", "User");
  const bool is_admin = call.session.role == Role::admin;
  if (id != call.session.user_id && !is_admin) {
    throw forbidden("You may change only your own profile; ask an administrator");
  }
  find_user(call, id);
  const JsonBody body = call.body();
  // A field missing from the body stays nullopt and its column is left untouched, so the form may
  // send any subset.
  const auto name =
      body.has("name") ? std::optional(body.required_text("name", kMaxNameLength)) : std::nullopt;
  const auto role = body.has("role") ? std::optional(valid_role(body)) : std::nullopt;
  // The mere presence of the field is refused, so a member who sends back their own unchanged role
  // gets a 403 too.
  if (role && !is_admin) throw forbidden("Only an administrator may change a role");
  const auto password =
      body.has("password") ? std::optional(new_account_password(body, "password")) : std::nullopt;
  const auto hash = password ? std::optional(call.context.hasher.hash(*password)) : std::nullopt;

  call.begin_write();
  if (name) {
    call.db.execute("UPDATE users SET name = ? WHERE business_id = ? AND id = ?",
                    {*name, call.session.business_id, id});
  }
  if (role) {
    call.db.execute("UPDATE users SET role = ? WHERE business_id = ? AND id = ?",
                    {*role, call.session.business_id, id});
    require_an_administrator(call);
  }
  if (hash) {
    call.db.execute("UPDATE users SET password_hash = ? WHERE business_id = ? AND id = ?",
                    {*hash, call.session.business_id, id});
    end_other_sign_ins(call, id);
  }
  // Read after the updates, so the answer shows the new values; a body with none of the fields
  // returns the row as it was.
  return json_response(http::status::ok, user_json(find_user(call, id)));
}

Response delete_user(Call& call) {
  const std::string id = call.path_id("id", "User");
  find_user(call, id);
  if (id == call.session.user_id) throw conflict("You cannot delete yourself");
  revoke_user_tokens(call.db, id);
  call.db.execute("DELETE FROM users WHERE business_id = ? AND id = ?",
                  {call.session.business_id, id});
  call.share(change::user_ended(id));
  return json_response(http::status::ok, {{"message", "User deleted"}});
}

}  // namespace

// PUT is open to everyone because update_user itself tells the own profile from another's.
// Handlers added with Writes::begun_by_handler call begin_write before they change anything;
// delete_user never calls it and is added without that mode.
void add_users_endpoints(Router& router, ServiceContext& context) {
  router.add(http::verb::get, "/users",
             staff_list_route(context, Access::administrators(), list_users));
  router.add(http::verb::post, "/users",
             staff_route(context, Access::administrators(), create_user, Writes::begun_by_handler));
  router.add(http::verb::put, "/users/:id",
             staff_route(context, Access::everyone(), update_user, Writes::begun_by_handler));
  router.add(http::verb::delete_, "/users/:id",
             staff_route(context, Access::administrators(), delete_user));
}

}  // namespace tapro
