/*
 * Turns the bar_id query value into an SQL condition with its bound values.
 */
#include "bars/bar_filter.h"

#include "bars/bar_ids.h"

namespace tapro {

BarFilter BarFilter::of(Call& call) {
  BarFilter filter;
  const auto bar_id = call.query("bar_id");
  if (!bar_id || bar_id->empty()) return filter;
  filter.every_bar_ = false;
  filter.bar_id_ = stored_bar_id(call.db, call.session.business_id, bar_id, "bar_id");
  return filter;
}

// Values are appended to `params`, so the condition must stand in the SQL after the placeholders
// of the values already there.
std::string BarFilter::condition(std::string_view column, Params& params) const {
  if (every_bar_) return "";
  if (bar_id_) {
    params.emplace_back(*bar_id_);
    return sql_of({" AND ", column, " = ?"});
  }
  std::string reserved;
  // One placeholder for each id, in step with its value: four ids give "?, ?, ?, ?".
  for (const std::string_view id : kReservedBarIds) {
    reserved += reserved.empty() ? "?" : ", ?";
    params.emplace_back(std::string(id));
  }
  return sql_of({" AND (", column, " IS NULL OR ", column, " IN (", reserved, "))"});
}

}  // namespace tapro
