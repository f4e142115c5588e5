/*
 * Checks that parse_listen_address turns a numeric host and port into an endpoint and throws
 * std::invalid_argument for other text.
 */
#include "http/listen_address.h"

#include <gtest/gtest.h>

namespace tapro {
namespace {

TEST(ListenAddress, ParsesNumericHostsAndPorts) {
  // Port 0 is accepted, and the IPv6 host comes back without its brackets.
  const std::vector<std::tuple<std::string, std::string, unsigned short>> cases{
      {"127.0.0.1:3000", "127.0.0.1", 3000},
      {"0.0.0.0:0", "0.0.0.0", 0},
      {"[::1]:8080", "::1", 8080},
  };
  for (const auto& [text, host, port] : cases) {
    const auto endpoint = parse_listen_address(text);
    EXPECT_EQ(endpoint.address().to_string(), host) << text;
    EXPECT_EQ(endpoint.port(), port) << text;
  }
}

TEST(ListenAddress, RejectsMalformedText) {
  // 65536 is one past the largest 16-bit port; a host name is refused even with a good port.
  for (const char* text : {"127.0.0.1", "127.0.0.1:", "127.0.0.1:65536", "127.0.0.1:80x",
                           "localhost:3000", ":3000", "[::1]:-1"}) {
    EXPECT_THROW(parse_listen_address(text), std::invalid_argument) << text;
  }
}

}  // namespace
}  // namespace tapro
