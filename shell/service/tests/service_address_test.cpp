/*
 * Checks service_url_of, which turns typed text into a base URL or nullopt, and shown_address,
 * which turns such a URL into host and port for display. Both run on literals alone, without a
 * network.
 */
#include "service/service_address.h"

#include <gtest/gtest.h>

namespace tapro::shell {
namespace {

struct AddressCase {
  std::string typed;
  std::optional<std::string> url;
};

TEST(ServiceAddress, MakesWhatTheBarTypesIntoOneBaseUrl) {
  // A bare host gets http and port 3000, while a typed scheme is kept without an added port. Outer
  // spaces and a trailing slash go. Ports 0 and 65536 sit just outside the valid range.
  const std::vector<AddressCase> cases = {
      {"192.168.1.10", "http://192.168.1.10:3000"},
      {" 192.168.1.10:8000 ", "http://192.168.1.10:8000"},
      {"Bar-Server.local", "http://bar-server.local:3000"},
      {"[::1]:3001", "http://[::1]:3001"},
      {"http://192.168.1.10:3000/", "http://192.168.1.10:3000"},
      {"HTTPS://tapro.example.com", "https://tapro.example.com"},
      {"https://example.com/bar/", "https://example.com/bar"},
      {"", std::nullopt},
      {"192.168.1.10:0", std::nullopt},
      {"192.168.1.10:65536", std::nullopt},
      {"192.168.1.10:80a", std::nullopt},
      {"host/path", std::nullopt},
      {"http://user@host", std::nullopt},
      {"http://host/?q=1", std::nullopt},
      {"ftp://host", std::nullopt},
      {"javascript:alert(1)", std::nullopt},
      {"a'b", std::nullopt},
      {"two words", std::nullopt},
      {"this_computer", std::nullopt},
      {"::1", std::nullopt},
  };
  for (const auto& [typed, url] : cases) EXPECT_EQ(service_url_of(typed), url) << typed;
}

TEST(ServiceAddress, ShowsHostAndPort) {
  EXPECT_EQ(shown_address("http://192.168.1.10:3000"), "192.168.1.10:3000");
  // The URL has no port, so the https default 443 is shown; the path is dropped.
  EXPECT_EQ(shown_address("https://example.com/bar"), "example.com:443");
  EXPECT_EQ(shown_address("http://[::1]:3001"), "[::1]:3001");
}

}  // namespace
}  // namespace tapro::shell
