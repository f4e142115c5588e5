// Parses the "HOST:PORT" form of the --listen flags.
#pragma once

#include <string_view>

#include "http/asio.h"

namespace tapro {

// The endpoint for "HOST:PORT" or "[IPV6]:PORT"; HOST must be a numeric
// address. Throws std::invalid_argument naming the problem.
tcp::endpoint parse_listen_address(std::string_view text);

}  // namespace tapro
