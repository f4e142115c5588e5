// Query-string values of a request target.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace tapro {

// No query value the service reads (ids, dates, numbers) comes near this.
constexpr std::size_t kMaxQueryValueBytes = 200;

// The decoded value of `name` in the target's query; nothing when absent.
// Throws a 400 naming the key when its value is not properly encoded, longer
// than kMaxQueryValueBytes, or not UTF-8 text without NUL.
std::optional<std::string> query_value(std::string_view target, std::string_view name);

}  // namespace tapro
