/*
 * Checks origin_of against a table of addresses: scheme and host come back in lower case, an
 * explicit port stays, path, query and fragment go, and an address lacking a scheme or a host
 * yields an empty string.
 */
#include "http/address_origin.h"

#include <gtest/gtest.h>

namespace tapro {
namespace {

TEST(AddressOrigin, KeepsSchemeHostAndPortOnly) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"tapro://localhost/", "tapro://localhost"},
      {"tapro://localhost", "tapro://localhost"},
      {"TAPRO://LocalHost/admin?x=1#y", "tapro://localhost"},
      {"http://127.0.0.1:8080/app", "http://127.0.0.1:8080"},
      {"https://example.com?q=/x", "https://example.com"},
      {"about:blank", ""},
      {"", ""},
      {"://localhost/", ""},
      {"https://", ""},
      {"https:///app", ""},
  };
  for (const auto& [address, origin] : cases) EXPECT_EQ(origin_of(address), origin) << address;
}

}  // namespace
}  // namespace tapro
