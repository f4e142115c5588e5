// Percent-decoding of URL paths and query values.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tapro {

// `text` with every %XX replaced by its byte; nothing when an escape is
// malformed. '+' stays '+': paths do not use it for spaces.
std::optional<std::string> percent_decode(std::string_view text);

// `text` with every well-formed %XX replaced by its byte; malformed escapes
// stay as written.
std::string percent_decode_lenient(std::string_view text);

}  // namespace tapro
