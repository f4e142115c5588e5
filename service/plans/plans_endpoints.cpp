/*
 * Serves the plan catalogue, with one public list and operator routes to list, read, create,
 * replace and delete plans. The handlers share one column list, one row-to-JSON function and one
 * body reader, so a plan looks the same in each answer and follows the same rules on create and
 * update. Lookups go through find_plan, which treats a deleted plan as missing, and a write that
 * returns a plan reads it back from the table.
 */
#include "plans/plans_endpoints.h"

#include "api/api_error.h"
#include "api/ids.h"
#include "api/routes.h"
#include "http/json.h"

namespace tapro {
namespace {

constexpr std::int64_t kMaxCount = 1'000'000'000;
// The order matters beyond the SELECTs: plan_json and update_plan read these columns by position,
// and create_plan binds its values in the same order.
constexpr const char* kPlanColumns =
    "id, name, price_cents, billing_period, max_bars, max_users, max_drinks, is_active, created_at";

// Expects a row selected with kPlanColumns. The price is stored in cents and shown as a decimal,
// so 1250 becomes 12.5.
nlohmann::json plan_json(const Row& row) {
  return {{"id", row.text(0)},
          {"name", row.text(1)},
          {"price", static_cast<double>(row.integer(2)) / 100.0},
          {"billing_period", row.text(3)},
          {"max_bars", row.integer(4)},
          {"max_users", row.integer(5)},
          {"max_drinks", row.integer(6)},
          {"is_active", row.integer(7) != 0},
          {"created_at", row.text(8)}};
}

// Deleted plans are in neither list; active_only also hides the inactive ones. Plans of equal
// price are ordered by name.
Response plan_list(Call& call, bool active_only) {
  nlohmann::json plans = nlohmann::json::array();
  for (const Row& row : call.db.query(
           sql_of({"SELECT ", kPlanColumns, " FROM plans WHERE is_deleted = 0",
                   active_only ? " AND is_active = 1" : "", " ORDER BY price_cents, name"}))) {
    plans.push_back(plan_json(row));
  }
  return json_response(http::status::ok, plans);
}

// Throws the 404 on which the read, update and delete routes rely. The id is bound, and only fixed
// text is joined into the SQL.
Row find_plan(Call& call, const std::string& id) {
  Rows rows = call.db.query(
      sql_of({"SELECT ", kPlanColumns, " FROM plans WHERE id = ? AND is_deleted = 0"}), {id});
  if (rows.empty()) throw not_found("Plan " + id);
  return std::move(rows.front());
}

struct PlanFields {
  std::string name;
  std::int64_t price_cents;
  std::string billing_period;
  std::int64_t max_bars, max_users, max_drinks;
  std::optional<bool> is_active;  // nothing: a new plan is active, an edited one keeps its state
};

// Used by both create and update, so a PUT replaces the whole plan: a max_bars left out becomes
// 999 again and does not keep its stored value. The default of 999999 drinks also means no cap,
// since require_room_for_one_more skips any maximum from 999 up. The values fill PlanFields by
// position and must follow its field order.
PlanFields plan_fields(const JsonBody& body) {
  PlanFields fields{body.required_text("name", 100),
                    body.required_cents("price"),
                    body.optional_text("billing_period", 20).value_or("monthly"),
                    body.optional_integer("max_bars", 1, kMaxCount).value_or(999),
                    body.optional_integer("max_users", 1, kMaxCount).value_or(999),
                    body.optional_integer("max_drinks", 1, kMaxCount).value_or(999999),
                    body.optional_bool("is_active")};
  if (fields.billing_period != "monthly" && fields.billing_period != "yearly") {
    throw bad_request("Field billing_period must be \"monthly\" or \"yearly\"");
  }
  return fields;
}

Response create_plan(Call& call) {
  const PlanFields fields = plan_fields(call.body());
  const std::string id = new_uuid();
  // The nine columns of kPlanColumns meet nine placeholders and nine values, with is_deleted
  // written as a fixed 0. A column added to the list needs a placeholder and a value here too.
  call.db.execute(sql_of({"INSERT INTO plans (", kPlanColumns,
                          ", is_deleted) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"}),
                  {id, fields.name, fields.price_cents, fields.billing_period, fields.max_bars,
                   fields.max_users, fields.max_drinks,
                   std::int64_t{fields.is_active.value_or(true)}, call.now_text()});
  return json_response(http::status::created, plan_json(find_plan(call, id)));
}

Response update_plan(Call& call) {
  const std::string id = call.path_id("id", "Plan");
  // Read before the update for two reasons: an unknown plan ends in a 404 here, and a body without
  // is_active falls back to this stored state.
  const bool was_active = find_plan(call, id).integer(7) != 0;
  const PlanFields fields = plan_fields(call.body());
  call.db.execute(
      "UPDATE plans SET name = ?, price_cents = ?, billing_period = ?, max_bars = ?, "
      "max_users = ?, max_drinks = ?, is_active = ? WHERE id = ?",
      {fields.name, fields.price_cents, fields.billing_period, fields.max_bars, fields.max_users,
       fields.max_drinks, std::int64_t{fields.is_active.value_or(was_active)}, id});
  return json_response(http::status::ok, plan_json(find_plan(call, id)));
}

Response delete_plan(Call& call) {
  const std::string id = call.path_id("id", "Plan");
  // Called only for its 404. Deleting the same plan twice therefore answers 404 the second time.
  find_plan(call, id);
  // The row is only marked, so the plan_id of a business still joins to it and its caps go on
  // applying.
  call.db.execute("UPDATE plans SET is_deleted = 1 WHERE id = ?", {id});
  return json_response(http::status::ok, {{"message", "Plan deleted"}});
}

}  // namespace

void add_plans_endpoints(Router& router, ServiceContext& context) {
  router.add(http::verb::get, "/plans",
             public_route(context, [](Call& call) { return plan_list(call, true); }));
  router.add(http::verb::get, "/super-admin/plans",
             operator_route(context, [](Call& call) { return plan_list(call, false); }));
  router.add(http::verb::get, "/super-admin/plans/:id", operator_route(context, [](Call& call) {
               return json_response(http::status::ok,
                                    plan_json(find_plan(call, call.path_id("id", "Plan"))));
             }));
  router.add(http::verb::post, "/super-admin/plans", operator_route(context, create_plan));
  router.add(http::verb::put, "/super-admin/plans/:id", operator_route(context, update_plan));
  router.add(http::verb::delete_, "/super-admin/plans/:id", operator_route(context, delete_plan));
}

}  // namespace tapro
