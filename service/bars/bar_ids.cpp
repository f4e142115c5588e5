/*
 * Checks the bar ids that other records refer to and reduces them to the form in which they are
 * stored, where the default bar is no id at all.
 */
#include "bars/bar_ids.h"

#include <algorithm>

#include "api/api_error.h"
#include "api/ids.h"

namespace tapro {

bool is_reserved_bar_id(std::string_view id) {
  return std::ranges::find(kReservedBarIds, id) != kReservedBarIds.end();
}

void require_known_bar(Database& database, const std::string& business_id, const std::string& id,
                       const std::string& field) {
  if (is_reserved_bar_id(id)) return;
  // Matching on the business as well keeps another business's bar from being accepted.
  if (database.query("SELECT 1 FROM bars WHERE business_id = ? AND id = ?", {business_id, id})
          .empty()) {
    throw bad_request("Field " + field + " names no bar of this business");
  }
}

std::optional<std::string> stored_bar_id(Database& database, const std::string& business_id,
                                         const std::optional<std::string>& bar_id,
                                         const std::string& field) {
  // An empty string is neither absent nor reserved, so here it goes on to the lookup as an id;
  // BarFilter::of sorts it out beforehand.
  if (!bar_id || is_reserved_bar_id(*bar_id)) return std::nullopt;
  require_known_bar(database, business_id, *bar_id, field);
  return bar_id;
}

std::optional<std::string> stored_bar_id(Database& database, const std::string& business_id,
                                         const JsonBody& body, const std::string& field) {
  return stored_bar_id(database, business_id, body.optional_text(field, kMaxIdLength), field);
}

}  // namespace tapro
