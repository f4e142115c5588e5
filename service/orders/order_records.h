// Order lines: one per add to a tab (never merged, so each keeps the price of
// its moment) and one per walk-in cart line (walk_in, whose tab_id is the
// client's "walk-in-..." text). unit_price_cents is the price of ONE unit
// charged; list_price_cents the drink's catalogue price then (absent on lines
// older than it), which differs only under a price override.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "api/call.h"
#include "api/record_ids.h"

namespace tapro {

constexpr std::int64_t kMaxOrderQuantity = 1000;

// Who allowed a line to be charged other than its list price, and why.
struct PriceOverride {
  std::string approved_by;  // the manager who made it, or "supervisor approval"
  std::string reason;
};

struct Order {
  std::string id;
  std::string tab_id;
  bool walk_in = false;
  std::string drink_id;
  std::string drink_name;
  std::int64_t quantity = 0;
  std::int64_t unit_price_cents = 0;
  std::optional<std::int64_t> list_price_cents = std::nullopt;
  std::optional<PriceOverride> price_override = std::nullopt;
  std::optional<std::string> payment_method = std::nullopt;
  std::optional<std::string> bar_id = std::nullopt;
  std::string created_by = {};  // user id, given when stored
  std::string created_at = {};

  std::int64_t line_cents() const { return quantity * unit_price_cents; }
};

// The id of a line about to be put on `tab_id` (a tab's id or a walk-in's
// text): the body's `id` or a new one; see claim_client_made_id.
ClaimedId claim_order_id(Call& call, const JsonBody& body, const std::string& tab_id);

// Stores `order` as made now by the caller, filling in its maker and time.
void insert_order(Call& call, Order& order);

nlohmann::json order_json(const Order& order);

// The tab's lines, oldest first.
std::vector<Order> orders_of_tab(Call& call, const std::string& tab_id);
// The business's line `order_id`, tab or walk-in, which must exist.
Order stored_order(Call& call, const std::string& order_id);
// The line `order_id` of the tab; a 404 when the tab has no such line.
Order require_order_of_tab(Call& call, const std::string& tab_id, const std::string& order_id);

}  // namespace tapro
