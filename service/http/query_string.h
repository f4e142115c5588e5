// Finding a value in the query string of a request target.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tapro {

// The value of the first `name` in the target's query, with '+' read as a
// space and %XX escapes still in place (percent_decode them); nothing when
// the key is absent.
std::optional<std::string> encoded_query_value(std::string_view target, std::string_view name);

}  // namespace tapro
