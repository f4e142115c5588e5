// Query-string values of a request target.
#pragma once

#include <optional>
#include <string>

namespace tapro {

// The decoded value of `name` in the target's query; nothing when absent.
// Throws a 400 naming the key when its value is not properly encoded.
std::optional<std::string> query_value(std::string_view target, std::string_view name);

}  // namespace tapro
