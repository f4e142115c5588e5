// The named string arguments of the page's command calls.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tapro::shell {

// The string argument `name`, or nothing when it is missing or of another type.
inline std::optional<std::string> string_argument(const nlohmann::json& arguments,
                                                  const char* name) {
  if (!arguments.is_object()) return std::nullopt;
  const auto found = arguments.find(name);
  if (found == arguments.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

}  // namespace tapro::shell
