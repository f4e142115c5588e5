/*
 * Turns a request's bar id into the form drinks are stored under, which is no value at all for the
 * main catalogue.
 */
#include "drinks/catalogue_bar.h"

#include "bars/bar_ids.h"

namespace tapro {
namespace {

bool is_main_catalogue_id(const std::string& bar_id) {
  return bar_id == "default_bar" || is_reserved_bar_id(bar_id);
}

}  // namespace

std::optional<std::string> catalogue_bar(Database& database, const std::string& business_id,
                                         const std::optional<std::string>& bar_id,
                                         const std::string& field) {
  // The reserved ids return before the lookup, so they need no bar record.
  if (!bar_id || is_main_catalogue_id(*bar_id)) return std::nullopt;
  require_known_bar(database, business_id, *bar_id, field);
  return bar_id;
}

}  // namespace tapro
