// Store-room items as the warehouse endpoints and transfers read them.
// Quantities and money are integer hundredths (2.5 cases is 250).
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "store/database.h"

namespace tapro {

struct WarehouseItem {
  std::string id;
  std::string name;
  std::optional<std::string> category;
  std::optional<std::string> unit;
  std::int64_t current_stock;
  std::int64_t min_stock_level;
  std::int64_t cost_per_unit_cents;
  std::int64_t selling_price_cents;
  std::optional<std::string> supplier;
  std::string icon;
  std::string created_at;

  // A row of kWarehouseItemColumns.
  static WarehouseItem from_row(const Row& row);
  nlohmann::json to_json() const;
  // The unit as people read it: "units" when the item names none.
  std::string unit_name() const;
  // The selling price, or 2.5 times the cost when none is set.
  std::int64_t shown_selling_price_cents() const;
};

constexpr std::string_view kWarehouseItemColumns =
    "id, name, category, unit, current_stock_hundredths, min_stock_level_hundredths, "
    "cost_per_unit_cents, selling_price_cents, supplier, icon, created_at";

std::optional<WarehouseItem> find_warehouse_item(Database& database, const std::string& business_id,
                                                 const std::string& id);

}  // namespace tapro
