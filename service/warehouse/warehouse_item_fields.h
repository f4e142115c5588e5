// The fields of a store-room item as a form or an import row sends them,
// and the two writes that store them. Shared by the item endpoints and the
// import, so both accept and store exactly the same.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "api/call.h"

namespace tapro {

// The most units a store-room figure (a stock, a transfer) may hold.
constexpr std::int64_t kMaxStoreRoomUnits = 1'000'000'000'000;

// The nine fields of the item form; numbers left out count as 0.
struct ItemFields {
  std::string name;
  Value category;
  Value unit;
  std::optional<std::int64_t> current_stock;
  std::int64_t min_stock_level;
  std::int64_t cost_per_unit_cents;
  std::int64_t selling_price_cents;
  Value supplier;
  std::string icon;

  // Throws the 400 that names the first bad field.
  static ItemFields read(const JsonBody& body);
};

void insert_warehouse_item(Call& call, const std::string& id, const ItemFields& fields);
// A stock left out leaves the item's stock as it is.
void update_warehouse_item(Call& call, const std::string& id, const ItemFields& fields,
                           std::int64_t current_stock);

}  // namespace tapro
