// UTF-8 checks shared by the bundle's path decoding and the proxy commands.
#pragma once

#include <string>
#include <string_view>

namespace tapro {

bool is_valid_utf8(std::string_view bytes);

// `bytes` with every invalid sequence replaced by U+FFFD, as a browser decodes.
std::string repair_utf8(std::string_view bytes);

}  // namespace tapro
