// The client's address behind a reverse proxy: X-Forwarded-For counts only
// from a trusted proxy, and then only its last entry, the one the proxy
// added; the sign-in limit per address then counts each till on its own.
#include "http/forwarded_address.h"

#include <gtest/gtest.h>

#include "support/test_service.h"

namespace tapro {
namespace {

TEST(ForwardedAddress, IsBelievedOnlyFromATrustedProxyAndOnlyItsLastEntry) {
  const std::vector<std::string> trusted{"127.0.0.1", "::1"};
  struct Case {
    std::string peer;
    std::string forwarded_for;
    std::string client;
  };
  const Case cases[] = {
      {"127.0.0.1", "", "127.0.0.1"},
      {"127.0.0.1", "192.0.2.7", "192.0.2.7"},
      {"::1", "192.0.2.7", "192.0.2.7"},
      {"127.0.0.1", "10.9.9.9, 192.0.2.7", "192.0.2.7"},  // the client wrote the first
      {"127.0.0.1", "192.0.2.7 ,  2001:db8::1 ", "2001:db8::1"},
      {"127.0.0.1", "not-an-address", "127.0.0.1"},
      {"127.0.0.1", "192.0.2.7,", "127.0.0.1"},
      {"198.51.100.4", "192.0.2.7", "198.51.100.4"},  // not a proxy it trusts
  };
  for (const auto& [peer, forwarded_for, client] : cases) {
    EXPECT_EQ(client_address(peer, forwarded_for, trusted), client)
        << peer << " / " << forwarded_for;
  }
  EXPECT_EQ(client_address("127.0.0.1", "192.0.2.7", {}), "127.0.0.1");
}

TEST(ForwardedAddress, BehindATrustedProxyEachTillHasItsOwnSignInLimit) {
  testing::TestService service(ServerLimits{.trusted_proxies = {"127.0.0.1"}});
  const auto admin = service.add_business("Blue Lagoon");
  const auto sign_in_from = [&](const std::string& till, const std::string& username) {
    return service
        .call(http::verb::post, "/auth/login", "", {{"username", username}, {"password", "wrong"}},
              {{"X-Forwarded-For", till}})
        .result();
  };
  for (int attempt = 0; attempt < 30; ++attempt) {
    sign_in_from("192.0.2.66", "guess-" + std::to_string(attempt));
  }
  EXPECT_EQ(sign_in_from("192.0.2.66", admin.username), http::status::too_many_requests);
  // Another till behind the same proxy may still sign in.
  EXPECT_EQ(service
                .call(http::verb::post, "/auth/login", "",
                      {{"username", admin.username}, {"password", admin.password}},
                      {{"X-Forwarded-For", "192.0.2.67"}})
                .result(),
            http::status::ok);
}

}  // namespace
}  // namespace tapro
