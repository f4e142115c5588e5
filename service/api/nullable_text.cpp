/*
 * Turns an unset optional into a null for either side; an empty string stays text.
 */
#include "api/nullable_text.h"

namespace tapro {

Value text_or_null(const std::optional<std::string>& text) {
  if (text) return *text;
  return nullptr;
}

nlohmann::json text_or_null_json(const std::optional<std::string>& text) {
  return text ? nlohmann::json(*text) : nlohmann::json();
}

}  // namespace tapro
