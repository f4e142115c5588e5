// The origin (scheme, host and port) of a page address.
#pragma once

#include <string>
#include <string_view>

namespace tapro::shell {

// "tapro://localhost/admin?x" gives "tapro://localhost"; an address without
// "://" (about:blank, data:...) has no origin and gives "".
std::string origin_of(std::string_view address);

}  // namespace tapro::shell
