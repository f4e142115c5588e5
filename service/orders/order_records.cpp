/*
 * Order lines move between the orders table, the Order struct and JSON here. A new line takes its
 * id from claim_order_id, is written by insert_order and is then shown by order_json; an id that
 * was already applied is read back with stored_order instead. Every read goes through order_of,
 * which depends on the column order of kOrderColumns, and every query is limited to the caller's
 * business.
 */
#include "orders/order_records.h"

#include "api/api_error.h"
#include "api/money.h"
#include "api/nullable_text.h"

namespace tapro {
namespace {

// The order of these names is a contract: order_of and price_override_of read them by position,
// from id at 0 to price_override_reason at 13, and insert_order binds its values in the same
// sequence. A new column belongs at the end, together with a placeholder and a value in
// insert_order.
constexpr const char* kOrderColumns =
    "id, tab_id, walk_in, drink_id, drink_name, quantity, unit_price_cents, payment_method, "
    "bar_id, created_by, created_at, list_price_cents, price_override_by, price_override_reason";

std::optional<PriceOverride> price_override_of(const Row& row) {
  // The approver column alone decides whether the line has an override; a null reason beside an
  // approver becomes empty text.
  const auto approved_by = row.optional_text(12);
  if (!approved_by) return std::nullopt;
  return PriceOverride{.approved_by = *approved_by, .reason = row.optional_text(13).value_or("")};
}

Order order_of(const Row& row) {
  return Order{.id = row.text(0),
               .tab_id = row.text(1),
               .walk_in = row.integer(2) != 0,
               .drink_id = row.text(3),
               .drink_name = row.text(4),
               .quantity = row.integer(5),
               .unit_price_cents = row.integer(6),
               .list_price_cents = row.is_null(11) ? std::nullopt : std::optional(row.integer(11)),
               .price_override = price_override_of(row),
               .payment_method = row.optional_text(7),
               .bar_id = row.optional_text(8),
               .created_by = row.text(9),
               .created_at = row.text(10)};
}

// Claimed ids are matched against tab_id, which for a walk-in line holds the client's own text
// rather than a tab's id.
const ClientMadeKind kOrderLines{.table = "orders", .parent_column = "tab_id", .what = "order"};

}  // namespace

ClaimedId claim_order_id(Call& call, const JsonBody& body, const std::string& tab_id) {
  return claim_client_made_id(call.db, call.session.business_id, body, kOrderLines, tab_id);
}

// Changes the caller's order in place, so an order_json made from it afterwards shows the maker
// and time that were stored.
void insert_order(Call& call, Order& order) {
  order.created_by = call.session.user_id;
  order.created_at = call.now_text();
  const std::optional<PriceOverride>& override = order.price_override;
  // Sixteen values: business_id, the fourteen of kOrderColumns, then the maker's name. That name
  // is stored beside the user id but is not among the columns read back into an Order.
  call.db.execute_unread(
      sql_of({"INSERT INTO orders (business_id, ", kOrderColumns,
              ", created_by_name) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"}),
      {call.session.business_id, order.id, order.tab_id, std::int64_t{order.walk_in},
       order.drink_id, order.drink_name, order.quantity, order.unit_price_cents,
       text_or_null(order.payment_method), text_or_null(order.bar_id), order.created_by,
       order.created_at, order.list_price_cents ? Value(*order.list_price_cents) : Value(nullptr),
       override ? Value(override->approved_by) : Value(nullptr),
       override ? Value(override->reason) : Value(nullptr), call.session.name});
}

// Absent values are sent as null rather than left out, so the keys are the same for every line.
// The walk_in flag is not sent.
nlohmann::json order_json(const Order& order) {
  return {{"id", order.id},
          {"tab_id", order.tab_id},
          {"drink_id", order.drink_id},
          {"drink_name", order.drink_name},
          {"quantity", order.quantity},
          {"unit_price", hundredths_json(order.unit_price_cents)},
          {"list_price", order.list_price_cents ? hundredths_json(*order.list_price_cents)
                                                : nlohmann::json(nullptr)},
          {"price_override",
           order.price_override ? nlohmann::json{{"approved_by", order.price_override->approved_by},
                                                 {"reason", order.price_override->reason}}
                                : nlohmann::json(nullptr)},
          {"payment_method", text_or_null_json(order.payment_method)},
          {"bar_id", text_or_null_json(order.bar_id)},
          {"created_at", order.created_at},
          {"created_by", order.created_by}};
}

// Lines made at the same created_at are ordered by id, which keeps the list stable between reads.
// The walk_in = 0 condition keeps out a walk-in line whose text happens to equal the tab's id.
std::vector<Order> orders_of_tab(Call& call, const std::string& tab_id) {
  std::vector<Order> orders;
  for (const Row& row :
       call.db.query(sql_of({"SELECT ", kOrderColumns,
                             " FROM orders WHERE business_id = ? AND tab_id = ? AND walk_in = 0 "
                             "ORDER BY created_at, id"}),
                     {call.session.business_id, tab_id})) {
    orders.push_back(order_of(row));
  }
  return orders;
}

// Meant for an id that claim_order_id has reported as already applied, hence no 404 here, unlike
// require_order_of_tab.
Order stored_order(Call& call, const std::string& order_id) {
  const Rows rows = call.db.query(
      sql_of({"SELECT ", kOrderColumns, " FROM orders WHERE business_id = ? AND id = ?"}),
      {call.session.business_id, order_id});
  return order_of(rows.at(0));
}

Order require_order_of_tab(Call& call, const std::string& tab_id, const std::string& order_id) {
  const Rows rows = call.db.query(
      sql_of({"SELECT ", kOrderColumns,
              " FROM orders WHERE business_id = ? AND tab_id = ? AND walk_in = 0 AND id = ?"}),
      {call.session.business_id, tab_id, order_id});
  if (rows.empty()) throw not_found("Order " + order_id + " of this tab");
  return order_of(rows.front());
}

}  // namespace tapro
