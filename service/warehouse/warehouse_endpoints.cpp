/*
 * Serves the store-room routes and registers them with manager access. The handlers take the
 * business from the session and put it in each statement, so an item of another business is
 * answered as not found. Creating and updating an item end by reading it back, so the answer shows
 * what was stored, defaults included, rather than what the form sent. Import and stock movements
 * are only registered here.
 */
#include "warehouse/warehouse_endpoints.h"

#include "api/api_error.h"
#include "api/record_ids.h"
#include "api/routes.h"
#include "http/json.h"
#include "warehouse/stock_transfers.h"
#include "warehouse/warehouse_import.h"
#include "warehouse/warehouse_item_fields.h"
#include "warehouse/warehouse_items.h"

namespace tapro {
namespace {

// Throws the not-found error instead of returning an empty value, so a handler that calls it
// before writing stops there for an unknown id.
WarehouseItem find_item(Call& call, const std::string& id) {
  auto item = find_warehouse_item(call.db, call.session.business_id, id);
  if (!item) throw not_found("Warehouse item " + id);
  return std::move(*item);
}

Response list_items(Call& call) {
  nlohmann::json items = nlohmann::json::array();
  // The shared column list must be selected as it stands, because from_row reads by position. The
  // id settles the order of items created at the same time.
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
  insert_warehouse_item(call, id, fields);
  return json_response(http::status::created, find_item(call, id).to_json());
}

// Transfers change the stock while a form is open, so a form that leaves
// the stock out leaves it as it is.
Response update_item(Call& call) {
  const std::string id = call.path_id("id", "Warehouse item");
  // Read before the write for two reasons: an unknown id ends here, and the stored stock is the
  // fallback for a form that leaves it out.
  const WarehouseItem current = find_item(call, id);
  const ItemFields fields = ItemFields::read(call.body());
  update_warehouse_item(call, id, fields, current.current_stock);
  return json_response(http::status::ok, find_item(call, id).to_json());
}

// Drinks stocked from the item stay on sale, unlinked; the transfer history
// keeps the item's name.
Response delete_item(Call& call) {
  const std::string id = call.path_id("id", "Warehouse item");
  // Called only for its throw; without it an unknown id would match no row below and still be
  // answered as deleted.
  find_item(call, id);
  // Without this step the drinks would keep the id of an item that is gone.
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
  router.add(http::verb::get, "/warehouse", staff_list_route(context, managers, list_items));
  router.add(http::verb::post, "/warehouse", staff_route(context, managers, create_item));
  router.add(http::verb::post, "/warehouse/import",
             staff_route(context, managers, import_warehouse_items));
  router.add(http::verb::get, "/warehouse/transfers",
             staff_list_route(context, managers, list_stock_transfers));
  router.add(http::verb::post, "/warehouse/transfer",
             staff_route(context, managers, record_stock_transfer));
  router.add(http::verb::put, "/warehouse/:id", staff_route(context, managers, update_item));
  router.add(http::verb::delete_, "/warehouse/:id", staff_route(context, managers, delete_item));
}

}  // namespace tapro
