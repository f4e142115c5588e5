// Figures per drink, from the order lines, drinks and stock transfers of one
// business, narrowed to one bar by a BarFilter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bars/bar_filter.h"
#include "store/database.h"

namespace tapro {

struct DrinkSales {
  std::string drink_name;
  std::int64_t lines = 0;
  std::int64_t quantity = 0;
  std::int64_t revenue_cents = 0;
};

// The best sellers by units sold (then revenue, then name), at most `limit`.
// Lines are grouped by the drink name they were sold under, so a drink kept
// in several bars' catalogues is one row when every bar is shown.
std::vector<DrinkSales> top_drinks(Database& db, const std::string& business_id,
                                   const BarFilter& bar, int limit);

struct DrinkFlow {
  std::string drink_name;
  std::optional<std::string> bar_name;  // nothing: the default bar
  std::int64_t transferred_in_hundredths = 0;
  std::int64_t sold = 0;
  std::int64_t current_stock = 0;

  // What neither transfers nor sales explain: opening stock, corrections,
  // losses.
  std::int64_t variance_hundredths() const {
    return current_stock * 100 - (transferred_in_hundredths - sold * 100);
  }
};

// Every drink of the chosen bars' catalogues, by name and then bar: the units
// moved into it from the warehouse, the units sold of it, and its stock now.
std::vector<DrinkFlow> stock_flow(Database& db, const std::string& business_id,
                                  const BarFilter& bar);

}  // namespace tapro
