#include "tabs/tab_list.h"

#include "bars/bar_filter.h"
#include "http/json.h"
#include "tabs/tab_records.h"

namespace tapro {
namespace {

std::optional<std::string> query_filter(const Call& call, std::string_view name) {
  auto value = call.query(name);
  if (value && value->empty()) return std::nullopt;
  return value;
}

}  // namespace

Response list_tabs(Call& call) {
  // The open tabs and the lately paid ones, each found through its own index:
  // written as one OR, the planner would read every tab the business ever had.
  std::string sql = kSelectTabs +
                    " WHERE t.business_id = ? AND t.id IN ("
                    "SELECT id FROM tabs WHERE business_id = ? AND status = 'open' UNION "
                    "SELECT id FROM tabs WHERE business_id = ? AND closed_at >= ?)";
  const std::string& business_id = call.session.business_id;
  Params params{business_id, business_id, business_id, iso_time(call.now - kPaidTabsListedFor)};
  sql += BarFilter::of(call).condition("t.bar_id", params);
  if (call.session.role == Role::server) {
    sql += " AND (t.opened_by = ? OR lower(c.name) = lower(?))";
    params.emplace_back(call.session.user_id);
    params.emplace_back(call.session.name);
  } else if (const auto opener = query_filter(call, "served_by")) {
    sql += " AND t.opened_by = ?";
    params.emplace_back(*opener);
  }
  sql += " ORDER BY t.pinned DESC, t.opened_at DESC, t.id";
  nlohmann::json entries = nlohmann::json::array();
  for (const Row& row : call.db.query(sql, params)) {
    entries.push_back(tab_list_entry_json(tab_of(row)));
  }
  return json_response(http::status::ok, entries);
}

}  // namespace tapro
