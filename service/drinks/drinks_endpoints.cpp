/*
 * Serves the drinks catalogue. Each handler takes the business id from the session and puts it in
 * its WHERE clause or new record, which keeps businesses apart. Handlers for one drink look it up
 * first, so an unknown id ends in a 404 before anything is written. Writes that return a drink
 * read it back through find_drink, so their answers have the same fields as the list.
 */
#include "drinks/drinks_endpoints.h"

#include "api/api_error.h"
#include "api/ids.h"
#include "api/nullable_text.h"
#include "api/record_ids.h"
#include "api/routes.h"
#include "bars/bar_filter.h"
#include "bars/bar_ids.h"
#include "drinks/drink_records.h"
#include "drinks/drink_stock.h"
#include "http/json.h"

namespace tapro {
namespace {

constexpr std::size_t kMaxName = 100;
constexpr std::size_t kMaxCategory = 100;
constexpr std::size_t kMaxBarcode = 64;
constexpr std::size_t kMaxIcon = 16;

// The six fields of the drink form.
struct DrinkFields {
  std::string name;
  std::int64_t price_cents;
  Value category;
  // Empty when the form left the stock out: a new drink then starts at 0 and an edited one keeps
  // its number.
  std::optional<std::int64_t> stock;
  Value barcode;
  Value icon;

  // The braces fill the members by position, so this list must keep the order of the declarations
  // above. They are also evaluated in that order, so of several bad fields the first one is
  // reported.
  static DrinkFields read(const JsonBody& body) {
    return {body.required_text("name", kMaxName),
            body.required_cents("price"),
            text_or_null(body.optional_text("category", kMaxCategory)),
            body.optional_integer("stock", 0, kMaxDrinkStock),
            text_or_null(body.optional_text("barcode", kMaxBarcode)),
            text_or_null(body.optional_text("icon", kMaxIcon))};
  }
};

// Without bar_id, every drink of the business; with it, one catalogue.
Response list_drinks(Call& call) {
  // The business id goes in first because its question mark comes first in the SQL; a value the
  // filter adds belongs after it. The filter is built in its own statement since the arguments of
  // one call have no fixed order of evaluation, and params must be complete when the query gets
  // it.
  Params params{call.session.business_id};
  const std::string filter = BarFilter::of(call).condition("bar_id", params);
  // The id settles the order of drinks with the same created_at, so repeated reads list them
  // alike.
  return row_list_response(
      call.db.query(sql_of({"SELECT ", kDrinkColumns, " FROM drinks WHERE business_id = ?", filter,
                            " ORDER BY created_at, id"}),
                    params),
      kDrinkFields);
}

// The store-room item a drink is stocked from must be one of the business's
// own: a link to another business's item would move its stock.
std::optional<std::string> warehouse_item_of(Call& call, const JsonBody& body) {
  auto warehouse_id = body.optional_text("warehouse_id", kMaxIdLength);
  if (!warehouse_id) return std::nullopt;
  // The form of the id is checked first, so a malformed one is refused without a query. Both
  // failures give the same message, which does not tell whether the item exists elsewhere.
  if (!is_valid_id(*warehouse_id) ||
      call.db
          .query("SELECT 1 FROM warehouse_items WHERE business_id = ? AND id = ?",
                 {call.session.business_id, *warehouse_id})
          .empty()) {
    throw bad_request("Field warehouse_id must name a warehouse item of this business");
  }
  return warehouse_id;
}

Response create_drink(Call& call) {
  const JsonBody body = call.body();
  const std::string& business_id = call.session.business_id;
  const DrinkFields fields = DrinkFields::read(body);
  const auto warehouse_id = warehouse_item_of(call, body);
  // Filled by position in the order of NewDrink's members. The barcode, icon and warehouse id are
  // all of type Value, so swapping two of them would still compile and store them in the wrong
  // columns.
  const NewDrink drink{
      claim_record_id(call.db, business_id, body, "drinks", "drink"),
      text_or_null(stored_bar_id(call.db, business_id, body.optional_text("bar_id", kMaxIdLength),
                                 "bar_id")),
      fields.name,
      fields.price_cents,
      fields.category,
      fields.stock.value_or(0),
      fields.barcode,
      fields.icon,
      text_or_null(warehouse_id)};
  insert_drink(call.db, business_id, drink, call.now_text());
  return json_response(http::status::created,
                       drink_json(find_drink(call.db, business_id, drink.id)));
}

// Sales change the stock while a form is open, so a form that leaves the
// stock out leaves it as it is.
Response update_drink(Call& call) {
  const std::string id = call.path_id("id", "Drink");
  const std::string& business_id = call.session.business_id;
  // Gives the 404 for an unknown drink and the stock to fall back on. That stock is read below as
  // integer(4), its place in kDrinkColumns counted from 0, so a change to the column order must be
  // followed here.
  const Row current = find_drink(call.db, business_id, id);
  const DrinkFields fields = DrinkFields::read(call.body());
  // The bar and the warehouse item are not in the SET list, so an edit keeps both whatever the
  // body says. A category, barcode or icon left out of the form is stored as null, unlike the
  // stock.
  call.db.execute(
      "UPDATE drinks SET name = ?, price_cents = ?, category = ?, stock = ?, barcode = ?, icon = ? "
      "WHERE business_id = ? AND id = ?",
      {fields.name, fields.price_cents, fields.category, fields.stock.value_or(current.integer(4)),
       fields.barcode, fields.icon, business_id, id});
  return json_response(http::status::ok, drink_json(find_drink(call.db, business_id, id)));
}

Response update_drink_barcode(Call& call) {
  const std::string id = call.path_id("id", "Drink");
  const std::string& business_id = call.session.business_id;
  // Called only for its 404: an UPDATE that matches no row would pass without an error.
  find_drink(call.db, business_id, id);
  // A body without a barcode is refused here, while the full form takes a missing one as null.
  call.db.execute("UPDATE drinks SET barcode = ? WHERE business_id = ? AND id = ?",
                  {call.body().required_text("barcode", kMaxBarcode), business_id, id});
  return json_response(http::status::ok, drink_json(find_drink(call.db, business_id, id)));
}

// Orders keep the drink's id for the sales reports, so a sold drink stays.
Response delete_drink(Call& call) {
  const std::string id = call.path_id("id", "Drink");
  const std::string& business_id = call.session.business_id;
  const Row drink = find_drink(call.db, business_id, id);
  // One order is enough to keep the drink, so the search stops at the first.
  if (!call.db
           .query("SELECT 1 FROM orders WHERE business_id = ? AND drink_id = ? LIMIT 1",
                  {business_id, id})
           .empty()) {
    throw conflict("Cannot delete " + drink.text(1) + ": orders refer to it");
  }
  call.db.execute("DELETE FROM drinks WHERE business_id = ? AND id = ?", {business_id, id});
  return json_response(http::status::ok, {{"message", "Drink deleted"}});
}

}  // namespace

// The routes carry the role checks, and the handlers above do none of their own. The stock route
// admits everyone because update_drink_stock itself narrows what staff below manager may do.
void add_drinks_endpoints(Router& router, ServiceContext& context) {
  router.add(http::verb::get, "/drinks",
             staff_list_route(context, Access::everyone(), list_drinks));
  router.add(http::verb::post, "/drinks", staff_route(context, Access::managers(), create_drink));
  router.add(http::verb::put, "/drinks/:id",
             staff_route(context, Access::managers(), update_drink));
  router.add(http::verb::put, "/drinks/:id/barcode",
             staff_route(context, Access::managers(), update_drink_barcode));
  // Every role: floor staff lower stock with their walk-in sales.
  router.add(http::verb::put, "/drinks/:id/stock",
             staff_route(context, Access::everyone(), update_drink_stock));
  router.add(http::verb::delete_, "/drinks/:id",
             staff_route(context, Access::managers(), delete_drink));
}

}  // namespace tapro
