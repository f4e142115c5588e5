/*
 * Reads an item's fields from JSON and writes them as a new row or over an existing one. An update
 * replaces the whole form: a number left out becomes 0 and an icon left out becomes the default.
 * Stock is the exception, staying optional after reading so that each write can choose its own
 * fallback.
 */
#include "warehouse/warehouse_item_fields.h"

#include "api/nullable_text.h"

namespace tapro {
namespace {

constexpr std::size_t kMaxName = 100;
constexpr std::size_t kMaxText = 100;
constexpr std::size_t kMaxIcon = 16;
constexpr const char* kDefaultIcon = "📦";

}  // namespace

// The values fill the struct by position, so their order must match its fields. Braces evaluate
// from left to right, so with both name and category bad, the name is the one reported.
ItemFields ItemFields::read(const JsonBody& body) {
  return {body.required_text("name", kMaxName),
          text_or_null(body.optional_text("category", kMaxText)),
          text_or_null(body.optional_text("unit", kMaxText)),
          body.optional_hundredths("current_stock", kMaxStoreRoomUnits),
          body.optional_hundredths("min_stock_level", kMaxStoreRoomUnits).value_or(0),
          body.optional_cents("cost_per_unit").value_or(0),
          body.optional_cents("selling_price").value_or(0),
          text_or_null(body.optional_text("supplier", kMaxText)),
          body.optional_text("icon", kMaxIcon).value_or(kDefaultIcon)};
}

void insert_warehouse_item(Call& call, const std::string& id, const ItemFields& fields) {
  call.db.execute(
      "INSERT INTO warehouse_items (business_id, id, name, category, unit, "
      "current_stock_hundredths, min_stock_level_hundredths, cost_per_unit_cents, "
      "selling_price_cents, supplier, icon, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
      "?)",
      {call.session.business_id, id, fields.name, fields.category, fields.unit,
       fields.current_stock.value_or(0), fields.min_stock_level, fields.cost_per_unit_cents,
       fields.selling_price_cents, fields.supplier, fields.icon, call.now_text()});
}

// With 250 stored, a form without a stock writes 250 back, while a form that sends 0 writes 0. An
// id that matches no row changes nothing here, so callers look the item up first.
void update_warehouse_item(Call& call, const std::string& id, const ItemFields& fields,
                           std::int64_t current_stock) {
  call.db.execute(
      "UPDATE warehouse_items SET name = ?, category = ?, unit = ?, current_stock_hundredths = ?, "
      "min_stock_level_hundredths = ?, cost_per_unit_cents = ?, selling_price_cents = ?, "
      "supplier = ?, icon = ? WHERE business_id = ? AND id = ?",
      {fields.name, fields.category, fields.unit, fields.current_stock.value_or(current_stock),
       fields.min_stock_level, fields.cost_per_unit_cents, fields.selling_price_cents,
       fields.supplier, fields.icon, call.session.business_id, id});
}

}  // namespace tapro
