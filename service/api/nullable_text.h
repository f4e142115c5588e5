// Optional text fields between request bodies, the store and answers: an
// absent or null field is stored as NULL and answered as JSON null.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "store/database.h"

namespace tapro {

Value text_or_null(const std::optional<std::string>& text);
nlohmann::json text_or_null_json(const std::optional<std::string>& text);

}  // namespace tapro
