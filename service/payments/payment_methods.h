// The ways a sale can be paid: "cash", "card" and "airtel_money".
#pragma once

#include <optional>
#include <string>

#include "api/json_body.h"

namespace tapro {

bool is_payment_method(const std::string& method);
// The body's `payment_method`; nothing when absent; a 400 for any other text.
std::optional<std::string> optional_payment_method(const JsonBody& body);

}  // namespace tapro
