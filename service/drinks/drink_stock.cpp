/*
 * Writes a drink's stock in one of two ways, chosen by whether the request carries expected_stock:
 * a plain overwrite, or a difference added to the stored number. The drink is read first for its
 * 404 and again at the end, so the answer shows the stock as stored.
 */
#include "drinks/drink_stock.h"

#include "api/api_error.h"
#include "drinks/drink_records.h"
#include "http/json.h"
#include "tenancy/roles.h"

namespace tapro {

Response update_drink_stock(Call& call) {
  const std::string id = call.path_id("id", "Drink");
  const std::string& business_id = call.session.business_id;
  find_drink(call.db, business_id, id);
  const JsonBody body = call.body();
  const std::int64_t stock = body.required_integer("stock", 0, kMaxDrinkStock);
  const auto expected = body.optional_integer("expected_stock", 0, kMaxDrinkStock);
  const bool manager = Access::managers().admits(call.session.role);

  if (!expected) {
    if (!manager) {
      throw forbidden(
          "Only administrators and supervisors may set stock outright; a sale sends "
          "expected_stock with the stock it computed");
    }
    call.db.execute("UPDATE drinks SET stock = ? WHERE business_id = ? AND id = ?",
                    {stock, business_id, id});
  } else {
    // With stock 7 and expected_stock 10 the change is -3: a row that another till has already
    // brought to 8 ends at 5, and one down to 2 ends at 0.
    const std::int64_t change = stock - *expected;
    if (!manager && change >= 0) {
      throw forbidden(
          "Bartenders and servers may only lower stock by a sale; ask a supervisor to add "
          "stock");
    }
    // One statement reads and writes the current stock, so no sale made
    // meanwhile on another till is overwritten.
    call.db.execute(
        "UPDATE drinks SET stock = CASE WHEN stock + ? < 0 THEN 0 ELSE stock + ? END "
        "WHERE business_id = ? AND id = ?",
        {change, change, business_id, id});
  }
  return json_response(http::status::ok, drink_json(find_drink(call.db, business_id, id)));
}

}  // namespace tapro
