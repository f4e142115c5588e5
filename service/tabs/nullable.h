// Optional text of the counter's records (a tab's bar, an order's payment
// method) as stored and as answered: nothing is NULL in SQL and null in JSON.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "store/database.h"

namespace tapro {

inline Value nullable_value(const std::optional<std::string>& text) {
  return text ? Value(*text) : Value(nullptr);
}

inline nlohmann::json nullable_json(const std::optional<std::string>& text) {
  return text ? nlohmann::json(*text) : nlohmann::json();
}

}  // namespace tapro
