/*
 * Splits a listen address into host and port and checks each, with no name lookup, so "localhost"
 * is refused.
 */
#include "http/listen_address.h"

#include <charconv>
#include <stdexcept>
#include <string>

namespace tapro {

tcp::endpoint parse_listen_address(std::string_view text) {
  // The last colon separates the port, as IPv6 hosts contain colons: "[::1]:3000" gives "[::1]",
  // then "::1" without its brackets.
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos) {
    throw std::invalid_argument("listen address \"" + std::string(text) +
                                "\" needs a port, for example 127.0.0.1:3000");
  }
  std::string_view host = text.substr(0, colon);
  const std::string_view port_text = text.substr(colon + 1);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }

  unsigned port = 0;
  const auto [end, error] = std::from_chars(port_text.begin(), port_text.end(), port);
  // Comparing `end` refuses trailing text such as "80x". An empty or negative port fails in
  // from_chars, and 70000 parses but exceeds the range.
  if (error != std::errc{} || end != port_text.end() || port > 65535) {
    throw std::invalid_argument("listen port \"" + std::string(port_text) +
                                "\" is not a number from 0 to 65535");
  }

  boost::system::error_code parse_error;
  const auto address = asio::ip::make_address(std::string(host), parse_error);
  if (parse_error) {
    throw std::invalid_argument("listen host \"" + std::string(host) +
                                "\" is not a numeric IP address, for example 127.0.0.1");
  }
  return {address, static_cast<unsigned short>(port)};
}

}  // namespace tapro
