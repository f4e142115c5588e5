/*
 * Loads store-room items and turns them into JSON. Quantities and prices stay integer hundredths
 * from the row onwards and are converted only when the JSON is built.
 */
#include "warehouse/warehouse_items.h"

#include "api/money.h"
#include "api/nullable_text.h"

namespace tapro {

// The indexes follow the order of kWarehouseItemColumns; a column added or moved there must be
// changed here too.
WarehouseItem WarehouseItem::from_row(const Row& row) {
  return {row.text(0),          row.text(1),    row.optional_text(2), row.optional_text(3),
          row.integer(4),       row.integer(5), row.integer(6),       row.integer(7),
          row.optional_text(8), row.text(9),    row.text(10)};
}

nlohmann::json WarehouseItem::to_json() const {
  return {{"id", id},
          {"name", name},
          {"category", text_or_null_json(category)},
          {"unit", text_or_null_json(unit)},
          {"current_stock", hundredths_json(current_stock)},
          {"min_stock_level", hundredths_json(min_stock_level)},
          {"cost_per_unit", hundredths_json(cost_per_unit_cents)},
          {"selling_price", hundredths_json(selling_price_cents)},
          {"supplier", text_or_null_json(supplier)},
          {"icon", icon},
          {"created_at", created_at}};
}

// An empty unit counts as none, just like a null one.
std::string WarehouseItem::unit_name() const { return unit && !unit->empty() ? *unit : "units"; }

std::int64_t WarehouseItem::shown_selling_price_cents() const {
  if (selling_price_cents > 0) return selling_price_cents;
  // A cost of 101 gives 506 / 2 = 253 for an exact 252.5, and a cost of 100 gives 501 / 2 = 250. A
  // cost of 0 stays 0.
  return (cost_per_unit_cents * 5 + 1) / 2;  // 2.5 times, half a cent rounded up
}

std::optional<WarehouseItem> find_warehouse_item(Database& database, const std::string& business_id,
                                                 const std::string& id) {
  const Rows rows =
      database.query(sql_of({"SELECT ", kWarehouseItemColumns,
                             " FROM warehouse_items WHERE business_id = ? AND id = ?"}),
                     {business_id, id});
  // An item of another business gives no row either, so callers cannot tell it from an unknown id.
  if (rows.empty()) return std::nullopt;
  return WarehouseItem::from_row(rows.front());
}

}  // namespace tapro
