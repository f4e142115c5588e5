#include "orders/orders_endpoints.h"

#include "api/api_error.h"
#include "api/nullable_text.h"
#include "api/routes.h"
#include "bars/bar_ids.h"
#include "http/json.h"
#include "idempotency/already_applied.h"
#include "orders/order_records.h"
#include "orders/price_overrides.h"
#include "orders/sold_drinks.h"
#include "orders/tab_order_changes.h"
#include "payments/payment_methods.h"

namespace tapro {
namespace {

constexpr std::size_t kMaxWalkInTabId = 100;

Tab tab_of_path(Call& call) { return require_tab(call, call.path_id("id", "Tab")); }

Response list_tab_orders(Call& call) {
  const Tab tab = tab_of_path(call);
  nlohmann::json orders = nlohmann::json::array();
  for (const Order& order : orders_of_tab(call, tab.id)) {
    orders.push_back({{"order", order_json(order)}, {"drink_name", order.drink_name}});
  }
  return json_response(http::status::ok, {{"tab", tab_json(tab)},
                                          {"customer_name", text_or_null_json(tab.customer_name)},
                                          {"orders", orders}});
}

Response add_tab_order(Call& call) { return add_to_tab(call, tab_of_path(call), call.body()); }

Response remove_tab_order(Call& call) {
  const Tab tab = tab_of_path(call);
  return remove_from_tab(call, tab, call.path_id("orderId", "Order"));
}

// The drink a walk-in line of bar `bar_id` sells. A bar's till lists only its
// own catalogue, so a drink of any other is refused rather than charged a
// price that bar never set; the default bar's till lists the whole business's
// drinks, so its lines may sell any of them at the drink's own price.
SoldDrink require_drink_of_bar(Call& call, const JsonBody& body,
                               const std::optional<std::string>& bar_id) {
  SoldDrink drink = require_drink(call, body);
  if (bar_id && drink.bar_id != bar_id) {
    throw bad_request("Field drink_id names " + drink.name +
                      ", a drink of another bar's catalogue: sell this bar's own " + drink.name +
                      ", or switch to the bar it belongs to");
  }
  return drink;
}

// A walk-in line records the sale only: the client sets the drink's new stock
// with its own stock request right after. A `tab_id` naming one of the
// business's tabs is a tab order replayed from the offline queue instead.
// Either way a line whose `id` the business already holds under this
// `tab_id` is answered 200 as already applied.
Response record_order(Call& call) {
  const JsonBody body = call.body();
  const std::string tab_id = body.required_text("tab_id", kMaxWalkInTabId);
  if (const auto tab = find_tab(call.db, call.session.business_id, tab_id)) {
    return add_to_tab(call, *tab, body);
  }
  const ClaimedId id = claim_order_id(call, body, tab_id);
  if (id.already_applied) {
    const Order order = stored_order(call, id.id);
    return already_applied(
        {{"message", "Already sold " + order.drink_name}, {"order", order_json(order)}});
  }
  const auto bar_id = stored_bar_id(call.db, call.session.business_id, body, "bar_id");
  const SoldDrink drink = require_drink_of_bar(call, body, bar_id);
  const std::int64_t quantity = body.required_integer("quantity", 1, kMaxOrderQuantity);
  const std::string payment_method = optional_payment_method(body).value_or("cash");
  LinePrice price = walk_in_line_price(call, body, drink);
  Order order{.id = id.id,
              .tab_id = tab_id,
              .walk_in = true,
              .drink_id = drink.id,
              .drink_name = drink.name,
              .quantity = quantity,
              .unit_price_cents = price.unit_price_cents,
              .list_price_cents = drink.price_cents,
              .price_override = std::move(price.price_override),
              .payment_method = payment_method,
              .bar_id = bar_id};
  insert_order(call, order);
  if (order.price_override) log_price_override(call, order);
  return json_response(http::status::created,
                       {{"message", "Sold " + drink.name}, {"order", order_json(order)}});
}

}  // namespace

void add_orders_endpoints(Router& router, ServiceContext& context) {
  router.add(http::verb::get, "/tabs/:id/orders",
             staff_list_route(context, Access::everyone(), list_tab_orders));
  router.add(http::verb::post, "/tabs/:id/orders",
             staff_route(context, Access::everyone(), add_tab_order, [](Call& call) {
               read_addition_ahead(call, call.path_id("id", "Tab"), call.body());
             }));
  router.add(http::verb::delete_, "/tabs/:id/orders/:orderId",
             staff_route(context, Access::everyone(), remove_tab_order));
  router.add(http::verb::post, "/orders",
             staff_route(context, Access::everyone(), record_order, [](Call& call) {
               const JsonBody body = call.body();
               read_addition_ahead(call, body.required_text("tab_id", kMaxWalkInTabId), body);
             }));
}

}  // namespace tapro
