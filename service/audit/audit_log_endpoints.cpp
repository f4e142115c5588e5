/*
 * Records and lists activity-log entries. A POST checks the body, stores the entry through
 * record_audit_entry and reads the row back for its answer; a GET builds one SELECT from whichever
 * filters the query carries. Everyone signed in may record, while listing takes manager access.
 * Both handlers keep to the session's business and turn rows into JSON through kEntryFields.
 */
#include "audit/audit_log_endpoints.h"

#include "api/api_error.h"
#include "api/clock.h"
#include "api/ids.h"
#include "api/routes.h"
#include "api/row_json.h"
#include "audit/audit_entries.h"
#include "bars/bar_filter.h"
#include "bars/bar_ids.h"
#include "http/json.h"

namespace tapro {
namespace {

constexpr std::int64_t kDefaultLimit = 500;
constexpr std::int64_t kMaxLimit = 5000;

// kEntryFields reads these by position, so 3 is action and 7 is bar_id; adding or moving a column
// here means renumbering there.
constexpr const char* kEntryColumns =
    "id, user_id, user_name, action, entity_type, entity_id, details, bar_id, created_at";

// An entry's JSON fields, from a row of kEntryColumns.
constexpr RowField kEntryFields[]{
    {"action", 3, FieldKind::text},     {"bar_id", 7, FieldKind::nullable_text},
    {"created_at", 8, FieldKind::text}, {"details", 6, FieldKind::text},
    {"entity_id", 5, FieldKind::text},  {"entity_type", 4, FieldKind::text},
    {"id", 0, FieldKind::text},         {"user_id", 1, FieldKind::text},
    {"user_name", 2, FieldKind::text},
};

Response record_entry(Call& call) {
  const JsonBody body = call.body();
  const std::string action = body.required_text("action", 500);
  const std::string entity_type = body.optional_text("entity_type", 50).value_or("");
  const std::string entity_id = body.optional_text("entity_id", 200).value_or("");
  const std::string details = body.optional_text("details", 2000).value_or("");
  const auto bar_id = body.optional_text("bar_id", kMaxIdLength);
  // Runs before the insert, so an unknown bar leaves no entry; without a bar_id the check is
  // skipped and null is stored.
  if (bar_id) require_known_bar(call.db, call.session.business_id, *bar_id, "bar_id");

  const std::string id =
      record_audit_entry(call, {.action = action,
                                .entity_type = entity_type,
                                .entity_id = entity_id,
                                .details = details,
                                .bar_id = bar_id ? Value(*bar_id) : Value(nullptr)});
  // Reading the row back gives the answer the same fields and form as a listed entry. The insert
  // has just succeeded, so front() has a row.
  const Rows rows = call.db.query(
      sql_of({"SELECT ", kEntryColumns, " FROM audit_logs WHERE business_id = ? AND id = ?"}),
      {call.session.business_id, id});
  return json_response(http::status::created, row_json(rows.front(), kEntryFields));
}

// In the stored form, so that it compares with the entries' times as text.
std::string time_bound(const Call& call, const std::string& name) {
  // An empty result means the query sets no bound, and list_entries then adds no condition.
  const auto value = call.query(name);
  if (!value) return {};
  return iso_time(client_time(*value, name));
}

std::int64_t limit_of(const Call& call) {
  const auto text = call.query("limit");
  if (!text) return kDefaultLimit;
  std::int64_t limit = 0;
  // At most six digits reach stoll, so it can't overflow. Anything else, such as "-5", "1e3" or an
  // empty value, leaves limit at 0 and gets the same refusal as 5001.
  const bool digits = !text->empty() && text->size() <= 6 &&
                      text->find_first_not_of("0123456789") == std::string::npos;
  if (digits) limit = std::stoll(*text);
  if (limit < 1 || limit > kMaxLimit) {
    throw bad_request("Query value limit must be a whole number from 1 to " +
                      std::to_string(kMaxLimit));
  }
  return limit;
}

Response list_entries(Call& call) {
  std::string sql = sql_of({"SELECT ", kEntryColumns, " FROM audit_logs WHERE business_id = ?"});
  Params params{call.session.business_id};
  // Placeholders are matched by position, so each condition's values must join params in the order
  // its text joins sql.
  sql += BarFilter::of(call).condition("bar_id", params);
  if (const std::string since = time_bound(call, "since"); !since.empty()) {
    sql += " AND created_at >= ?";
    params.emplace_back(since);
  }
  if (const std::string until = time_bound(call, "until"); !until.empty()) {
    sql += " AND created_at < ?";
    params.emplace_back(until);
  }
  // The id settles the order of entries with the same created_at, so LIMIT cuts at the same place
  // each time.
  sql += " ORDER BY created_at DESC, id DESC LIMIT ?";
  params.emplace_back(limit_of(call));

  return row_list_response(call.db.query(sql, params), kEntryFields);
}

}  // namespace

void add_audit_log_endpoints(Router& router, ServiceContext& context) {
  router.add(http::verb::post, "/audit-logs",
             staff_route(context, Access::everyone(), record_entry));
  router.add(http::verb::get, "/audit-logs",
             staff_route(context, Access::managers(), list_entries));
}

}  // namespace tapro
