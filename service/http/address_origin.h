// The origin (scheme, host and port) of an address, which the desktop shell
// compares page addresses by and the site server names the service by. Needs
// no Boost, so both can use it.
#pragma once

#include <string>
#include <string_view>

namespace tapro {

// "TAPRO://LocalHost/admin?x" gives "tapro://localhost" (scheme and host
// compare without regard to case); an address without "://" (about:blank,
// data:...) or without a host has no origin and gives "".
std::string origin_of(std::string_view address);

}  // namespace tapro
