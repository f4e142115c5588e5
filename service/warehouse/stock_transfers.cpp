/*
 * Changes the stock of warehouse items and keeps a record of each change. record_stock_transfer
 * checks the item and quantity, lets set_item_stock or move_to_bar change the stock according to
 * the type, inserts the record and reads the results back for the answer. Warehouse quantities are
 * held in hundredths of a unit while drinks count whole units, and move_to_bar converts between
 * the two. A BarDelivery exists only for a transfer to a bar and supplies the record's bar and
 * drink.
 */
#include "warehouse/stock_transfers.h"

#include "api/api_error.h"
#include "api/ids.h"
#include "api/money.h"
#include "api/nullable_text.h"
#include "bars/bar_ids.h"
#include "drinks/drink_records.h"
#include "http/json.h"
#include "warehouse/warehouse_item_fields.h"
#include "warehouse/warehouse_items.h"

namespace tapro {
namespace {

constexpr std::size_t kMaxNotes = 500;
constexpr std::size_t kMaxType = 32;
// Stock is kept as integers to avoid rounding: two and a half units are 250.
constexpr std::int64_t kHundredthsPerUnit = 100;
constexpr std::int64_t kMaxStockHundredths = kMaxStoreRoomUnits * kHundredthsPerUnit;
constexpr const char* kNewDrinkChoice = "__new__";  // the transfer form's "+ Create new drink"

// transfer_json reads these columns by position, so a change of order here must be made there too.
constexpr std::string_view kTransferColumns =
    "id, transfer_type, quantity_hundredths, item_name, warehouse_item_id, bar_id, drink_id, "
    "notes, created_at, created_by, created_by_name";

nlohmann::json transfer_json(const Row& row) {
  return {{"id", row.text(0)},
          {"transfer_type", row.text(1)},
          {"quantity", hundredths_json(row.integer(2))},
          {"item_name", row.text(3)},
          {"warehouse_item_id", row.text(4)},
          {"bar_id", text_or_null_json(row.optional_text(5))},
          {"drink_id", text_or_null_json(row.optional_text(6))},
          {"notes", text_or_null_json(row.optional_text(7))},
          {"created_at", row.text(8)},
          {"created_by", row.text(9)},
          {"created_by_name", row.text(10)}};
}

// Takes the first row without checking for one, so it is only for an id known to exist;
// record_stock_transfer calls it right after the insert.
Row find_transfer(Call& call, const std::string& id) {
  return call.db
      .query(sql_of({"SELECT ", kTransferColumns,
                     " FROM stock_transfers WHERE business_id = ? AND id = ?"}),
             {call.session.business_id, id})
      .front();
}

std::string quantity_text(std::int64_t hundredths, const WarehouseItem& item) {
  return hundredths_json(hundredths).dump() + " " + item.unit_name();
}

// The drink a transfer to a bar fills: one of that bar named by the caller,
// or nothing when the service is to make one.
std::optional<std::string> chosen_drink(Call& call, const JsonBody& body,
                                        const std::optional<std::string>& bar_id) {
  const auto drink_id = body.optional_text("drink_id", kMaxIdLength);
  // An absent field, an empty one and the form's own choice for a new drink all mean that
  // move_to_bar makes the drink.
  if (!drink_id || drink_id->empty() || *drink_id == kNewDrinkChoice) return std::nullopt;
  const Rows rows = call.db.query("SELECT bar_id FROM drinks WHERE business_id = ? AND id = ?",
                                  {call.session.business_id, *drink_id});
  // Both sides are optional: a drink of the main catalogue has no bar and matches only when no bar
  // was chosen. A drink of one bar is refused when another bar, or none, is named.
  if (rows.empty() || rows.front().optional_text(0) != bar_id) {
    throw bad_request("Field drink_id names no drink of the chosen bar");
  }
  return drink_id;
}

// Where a transfer to a bar went: the bar (nothing for the main catalogue)
// and the drink it filled.
struct BarDelivery {
  std::optional<std::string> bar_id;
  std::string drink_id;
};

// Moves `quantity` of the item into a drink. Bar stock is whole units, so
// only whole units move.
BarDelivery move_to_bar(Call& call, const JsonBody& body, const WarehouseItem& item,
                        std::int64_t quantity) {
  // 250 hundredths leave a remainder of 50 and are refused; 300 pass and become 3 units of bar
  // stock below.
  if (quantity % kHundredthsPerUnit != 0) {
    throw bad_request("Field quantity must be a whole number of units for a transfer to a bar");
  }
  const std::string& business_id = call.session.business_id;
  const auto bar_id =
      stored_bar_id(call.db, business_id, body.optional_text("bar_id", kMaxIdLength), "bar_id");
  const auto existing_drink = chosen_drink(call, body, bar_id);
  // Used only when a new drink is made; an existing drink keeps its price. A missing price counts
  // as 0, which makes the new drink take the item's shown selling price.
  const std::int64_t price = body.optional_cents("selling_price").value_or(0);
  // Keeps the warehouse stock from going below zero: with 300 in stock, moving 300 leaves 0 and
  // moving 400 is refused. The refusals in this function come before its first update.
  if (item.current_stock < quantity) {
    throw conflict("Only " + quantity_text(item.current_stock, item) + " of " + item.name +
                   " are in the warehouse; move at most that much");
  }
  const std::int64_t units = quantity / kHundredthsPerUnit;
  // Subtracts hundredths here, while the drink below gains whole units: moving 300 takes 300 from
  // the item and adds 3 to the drink.
  call.db.execute(
      "UPDATE warehouse_items SET current_stock_hundredths = current_stock_hundredths - ? "
      "WHERE business_id = ? AND id = ?",
      {quantity, business_id, item.id});
  if (existing_drink) {
    // Also points the drink at this item, replacing whatever warehouse item it was linked to
    // before.
    call.db.execute(
        "UPDATE drinks SET stock = stock + ?, warehouse_id = ? WHERE business_id = ? AND id = ?",
        {units, item.id, business_id, *existing_drink});
    return {bar_id, *existing_drink};
  }
  // The values follow the order of NewDrink's members. The drink takes its name, category and icon
  // from the item and starts with the moved units as its stock.
  const NewDrink drink{new_uuid(),
                       text_or_null(bar_id),
                       item.name,
                       price > 0 ? price : item.shown_selling_price_cents(),
                       text_or_null(item.category),
                       units,
                       nullptr,
                       item.icon,
                       item.id};
  insert_drink(call.db, business_id, drink, call.now_text());
  return {bar_id, drink.id};
}

// Takes the resulting stock, not the difference, so the upper limit is checked against what the
// item will hold. A restock passes the old stock plus the quantity, an adjustment the quantity
// alone.
void set_item_stock(Call& call, const WarehouseItem& item, std::int64_t stock) {
  if (stock > kMaxStockHundredths) {
    throw bad_request("Field quantity would take the stock of " + item.name + " above " +
                      std::to_string(kMaxStoreRoomUnits));
  }
  call.db.execute(
      "UPDATE warehouse_items SET current_stock_hundredths = ? WHERE business_id = ? AND id = ?",
      {stock, call.session.business_id, item.id});
}

}  // namespace

Response record_stock_transfer(Call& call) {
  const JsonBody body = call.body();
  const std::string& business_id = call.session.business_id;
  const auto item = find_warehouse_item(call.db, business_id,
                                        body.required_text("warehouse_item_id", kMaxIdLength));
  if (!item) throw bad_request("Field warehouse_item_id names no warehouse item of this business");
  const std::int64_t quantity = body.required_hundredths("quantity", kMaxStoreRoomUnits);
  // Checked before the type is looked at, because move_to_bar relies on it: a negative quantity
  // would pass its stock check and add to the warehouse.
  if (quantity <= 0) throw bad_request("Field quantity must be more than 0");
  const std::string type = body.required_text("transfer_type", kMaxType);
  const Value notes = text_or_null(body.optional_text("notes", kMaxNotes));

  std::optional<BarDelivery> delivery;
  std::string message;
  if (type == "restock") {
    // The sum uses the stock read at the start of this call: 500 in stock and a restock of 250
    // store 750.
    set_item_stock(call, *item, item->current_stock + quantity);
    message = "Added " + quantity_text(quantity, *item) + " to " + item->name;
  } else if (type == "adjustment") {
    set_item_stock(call, *item, quantity);
    message = "Set the stock of " + item->name + " to " + quantity_text(quantity, *item);
  } else if (type == "transfer_to_bar") {
    delivery = move_to_bar(call, body, *item, quantity);
    message = "Moved " + quantity_text(quantity, *item) + " of " + item->name + " to the bar";
  } else {
    throw bad_request("Field transfer_type must be restock, transfer_to_bar or adjustment");
  }

  const std::string id = new_uuid();
  // For an adjustment the recorded quantity is the new level, not the difference: setting 500 to
  // 300 records 300. The names of the item and the member are stored beside their ids, so the list
  // can show them without looking up either.
  call.db.execute(
      "INSERT INTO stock_transfers (business_id, id, warehouse_item_id, item_name, transfer_type, "
      "quantity_hundredths, bar_id, drink_id, notes, created_by, created_by_name, created_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {business_id, id, item->id, item->name, type, quantity,
       delivery ? text_or_null(delivery->bar_id) : Value(nullptr),
       delivery ? Value(delivery->drink_id) : Value(nullptr), notes, call.session.user_id,
       call.session.name, call.now_text()});
  // The item is read again because the copy fetched at the start still holds the stock from before
  // the change.
  nlohmann::json answer{{"message", message},
                        {"transfer", transfer_json(find_transfer(call, id))},
                        {"item", find_warehouse_item(call.db, business_id, item->id)->to_json()}};
  if (delivery) answer["drink"] = drink_json(find_drink(call.db, business_id, delivery->drink_id));
  return json_response(http::status::created, answer);
}

Response list_stock_transfers(Call& call) {
  nlohmann::json transfers = nlohmann::json::array();
  // Newest first and at most 500 rows; the id settles the order of transfers with the same
  // created_at.
  for (const Row& row : call.db.query(sql_of({"SELECT ", kTransferColumns,
                                              " FROM stock_transfers WHERE business_id = ? "
                                              "ORDER BY created_at DESC, id DESC LIMIT 500"}),
                                      {call.session.business_id})) {
    transfers.push_back(transfer_json(row));
  }
  return json_response(http::status::ok, transfers);
}

}  // namespace tapro
