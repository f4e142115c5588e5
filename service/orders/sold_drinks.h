// The drink an order line sells, as the order reads it from the catalogue,
// and the stock that tab orders take and give back. Bar stock is whole units
// and never goes below 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "api/call.h"

namespace tapro {

struct SoldDrink {
  std::string id;
  std::string name;
  std::int64_t price_cents = 0;
  std::int64_t stock = 0;
  std::optional<std::string> bar_id = std::nullopt;  // nothing: the main catalogue
};

// The drink named by the body's `drink_id`; a 400 naming the field when the
// business has no such drink.
SoldDrink require_drink(Call& call, const JsonBody& body);
// Sends require_drink's read ahead (Database::read_ahead).
void read_drink_ahead(Call& call, const JsonBody& body);

// Takes `quantity` units from the drink's stock; a 409 naming the drink and
// what is left when there are not that many.
void take_from_stock(Call& call, const SoldDrink& drink, std::int64_t quantity);

// Gives units back; nothing happens when the drink has been deleted since.
void return_to_stock(Call& call, const std::string& drink_id, std::int64_t quantity);

}  // namespace tapro
