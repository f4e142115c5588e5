// What a walk-in line is charged. The service prices every line from the
// catalogue: the drink's own price, whatever the till shows. A `unit_price`
// that differs is a price override: made by an administrator or supervisor,
// or by a bartender or server with a supervisor approval (used up), and
// always with a `price_reason`. A `unit_price` equal to the list price is no
// override (lines queued offline carry the price the till showed).
#pragma once

#include "api/call.h"
#include "orders/order_records.h"
#include "orders/sold_drinks.h"

namespace tapro {

struct LinePrice {
  std::int64_t unit_price_cents = 0;
  std::optional<PriceOverride> price_override = std::nullopt;
};

// The body's line of `drink` priced: a 403 for an override the caller may
// not make, a 400 naming price_reason for one without a reason.
LinePrice walk_in_line_price(Call& call, const JsonBody& body, const SoldDrink& drink);

// The activity-log entry of an overridden line: drink, list and charged
// price, reason and who approved it.
void log_price_override(Call& call, const Order& order);

}  // namespace tapro
