#include "warehouse/warehouse_endpoints.h"

#include "api/api_error.h"
#include "api/nullable_text.h"
#include "api/record_ids.h"
#include "api/routes.h"
#include "http/json.h"
#include "warehouse/stock_transfers.h"
#include "warehouse/warehouse_items.h"

namespace tapro {
namespace {

constexpr std::size_t kMaxName = 100;
constexpr std::size_t kMaxText = 100;
constexpr std::size_t kMaxIcon = 16;
constexpr const char* kDefaultIcon = "📦";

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

  static ItemFields read(const JsonBody& body) {
    return {body.required_text("name", kMaxName),
            text_or_null(body.optional_text("category", kMaxText)),
            text_or_null(body.optional_text("unit", kMaxText)),
            body.optional_cents("current_stock"),
            body.optional_cents("min_stock_level").value_or(0),
            body.optional_cents("cost_per_unit").value_or(0),
            body.optional_cents("selling_price").value_or(0),
            text_or_null(body.optional_text("supplier", kMaxText)),
            body.optional_text("icon", kMaxIcon).value_or(kDefaultIcon)};
  }
};

WarehouseItem find_item(Call& call, const std::string& id) {
  auto item = find_warehouse_item(call.db, call.session.business_id, id);
  if (!item) throw not_found("Warehouse item " + id);
  return std::move(*item);
}

Response list_items(Call& call) {
  nlohmann::json items = nlohmann::json::array();
  for (const Row& row : call.db.query(sql_of({"SELECT ", kWarehouseItemColumns,
                                              " FROM warehouse_items WHERE business_id = ? "
                                              "ORDER BY created_at, id"}),
                                      {call.session.business_id})) {
    items.push_back(WarehouseItem::from_row(row).to_json());
  }
  return json_response(http::status::ok, items);
}

Response create_item(Call& call) {
  const JsonBody body = call.body();
  const ItemFields fields = ItemFields::read(body);
  const std::string id =
      claim_record_id(call.db, call.session.business_id, body, "warehouse_items", "warehouse item");
  call.db.execute(
      "INSERT INTO warehouse_items (business_id, id, name, category, unit, "
      "current_stock_hundredths, min_stock_level_hundredths, cost_per_unit_cents, "
      "selling_price_cents, supplier, icon, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
      "?)",
      {call.session.business_id, id, fields.name, fields.category, fields.unit,
       fields.current_stock.value_or(0), fields.min_stock_level, fields.cost_per_unit_cents,
       fields.selling_price_cents, fields.supplier, fields.icon, call.now_text()});
  return json_response(http::status::created, find_item(call, id).to_json());
}

// Transfers change the stock while a form is open, so a form that leaves
// the stock out leaves it as it is.
Response update_item(Call& call) {
  const std::string id = call.path_id("id", "Warehouse item");
  const WarehouseItem current = find_item(call, id);
  const ItemFields fields = ItemFields::read(call.body());
  call.db.execute(
      "UPDATE warehouse_items SET name = ?, category = ?, unit = ?, current_stock_hundredths = ?, "
      "min_stock_level_hundredths = ?, cost_per_unit_cents = ?, selling_price_cents = ?, "
      "supplier = ?, icon = ? WHERE business_id = ? AND id = ?",
      {fields.name, fields.category, fields.unit,
       fields.current_stock.value_or(current.current_stock), fields.min_stock_level,
       fields.cost_per_unit_cents, fields.selling_price_cents, fields.supplier, fields.icon,
       call.session.business_id, id});
  return json_response(http::status::ok, find_item(call, id).to_json());
}

// Drinks stocked from the item stay on sale, unlinked; the transfer history
// keeps the item's name.
Response delete_item(Call& call) {
  const std::string id = call.path_id("id", "Warehouse item");
  find_item(call, id);
  call.db.execute(
      "UPDATE drinks SET warehouse_id = NULL WHERE business_id = ? AND warehouse_id = ?",
      {call.session.business_id, id});
  call.db.execute("DELETE FROM warehouse_items WHERE business_id = ? AND id = ?",
                  {call.session.business_id, id});
  return json_response(http::status::ok, {{"message", "Warehouse item deleted"}});
}

}  // namespace

void add_warehouse_endpoints(Router& router, ServiceContext& context) {
  const Access managers = Access::managers();
  router.add(http::verb::get, "/warehouse", staff_route(context, managers, list_items));
  router.add(http::verb::post, "/warehouse", staff_route(context, managers, create_item));
  router.add(http::verb::get, "/warehouse/transfers",
             staff_route(context, managers, list_stock_transfers));
  router.add(http::verb::post, "/warehouse/transfer",
             staff_route(context, managers, record_stock_transfer));
  router.add(http::verb::put, "/warehouse/:id", staff_route(context, managers, update_item));
  router.add(http::verb::delete_, "/warehouse/:id", staff_route(context, managers, delete_item));
}

}  // namespace tapro
