/*
 * Reads a drink for an order line and moves its stock. require_drink takes a snapshot of name,
 * price and stock; take_from_stock then decides against the stock in the table, not against that
 * snapshot.
 */
#include "orders/sold_drinks.h"

#include <algorithm>

#include "api/api_error.h"
#include "api/ids.h"

namespace tapro {

namespace {

// Shared by read_drink_ahead and require_drink so that both send the same statement with the same
// values. require_drink reads the columns by position.
constexpr const char* kSelectSoldDrink =
    "SELECT name, price_cents, stock, bar_id FROM drinks WHERE business_id = ? AND id = ?";

}  // namespace

void read_drink_ahead(Call& call, const JsonBody& body) {
  call.db.read_ahead(kSelectSoldDrink,
                     {call.session.business_id, body.required_text("drink_id", kMaxIdLength)});
}

SoldDrink require_drink(Call& call, const JsonBody& body) {
  const std::string id = body.required_text("drink_id", kMaxIdLength);
  const Rows rows = call.db.query(kSelectSoldDrink, {call.session.business_id, id});
  if (rows.empty()) throw bad_request("Field drink_id names no drink of this business");
  const Row& row = rows.front();
  return SoldDrink{.id = id,
                   .name = row.text(0),
                   .price_cents = row.integer(1),
                   .stock = row.integer(2),
                   .bar_id = row.optional_text(3)};
}

void take_from_stock(Call& call, const SoldDrink& drink, std::int64_t quantity) {
  // The condition re-checks the stock inside the write, so it can never go negative.
  const std::int64_t changed = call.db.execute(
      "UPDATE drinks SET stock = stock - ? WHERE business_id = ? AND id = ? AND stock >= ?",
      {quantity, call.session.business_id, drink.id, quantity});
  // No row changed means the condition failed: with 3 in stock and 5 asked, 3 >= 5 is false and
  // the 409 says 3 left. That figure comes from the earlier read, shown as 0 if negative.
  if (changed == 0) {
    throw conflict("Not enough " + drink.name + " in stock: " +
                   std::to_string(std::max<std::int64_t>(drink.stock, 0)) + " left");
  }
}

// The count of changed rows is ignored, which is what lets a removal go through for a deleted
// drink.
void return_to_stock(Call& call, const std::string& drink_id, std::int64_t quantity) {
  call.db.execute("UPDATE drinks SET stock = stock + ? WHERE business_id = ? AND id = ?",
                  {quantity, call.session.business_id, drink_id});
}

}  // namespace tapro
