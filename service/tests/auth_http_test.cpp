// Sign-in, refresh, token lifetime, sign-in limits and suspension, over HTTP.
#include <gtest/gtest.h>

#include "support/test_service.h"

namespace tapro {
namespace {

using std::chrono::hours;
using testing::json_of;
using testing::message_of;
using testing::TestService;

class Auth : public ::testing::Test {
 protected:
  Response login(const std::string& username, const std::string& password) {
    return service_.call(http::verb::post, "/auth/login", "",
                         {{"username", username}, {"password", password}});
  }
  Response refresh(const std::string& token) {
    return service_.call(http::verb::post, "/auth/refresh", "", {{"refresh_token", token}});
  }
  http::status settings_status(const std::string& token) {
    return service_.call(http::verb::get, "/settings", token).result();
  }

  TestService service_;
};

TEST_F(Auth, SignInAnswersTokensAndTheUser) {
  const auto admin = service_.add_business("Blue Lagoon");
  const Response response = login(" " + admin.username + " ", admin.password);
  ASSERT_EQ(response.result(), http::status::ok) << response.body();
  const auto body = json_of(response);
  EXPECT_EQ(body["access_token"].get<std::string>().size(), 64u);
  EXPECT_EQ(body["refresh_token"].get<std::string>().size(), 64u);
  EXPECT_EQ(body["user"], nlohmann::json({{"id", admin.id},
                                          {"name", "Name of " + admin.username},
                                          {"username", admin.username},
                                          {"role", "admin"},
                                          {"business_id", admin.business_id},
                                          {"business_name", "Blue Lagoon"}}));
  EXPECT_EQ(settings_status(body["access_token"]), http::status::ok);
}

TEST_F(Auth, WrongCredentialsAreRefusedWithAMessage) {
  const auto admin = service_.add_business("Blue Lagoon");
  for (const auto& [username, password] : std::vector<std::pair<std::string, std::string>>{
           {admin.username, "wrong"}, {"nobody", admin.password}}) {
    const Response response = login(username, password);
    EXPECT_EQ(response.result(), http::status::unauthorized);
    EXPECT_EQ(message_of(response), "Invalid user name or password");
  }
}

TEST_F(Auth, RefreshKeepsItsTokenUsableUntilItExpires) {
  const auto admin = service_.add_business("Blue Lagoon");
  const std::string refresh_token = json_of(login(admin.username, admin.password))["refresh_token"];
  for (int round = 0; round < 3; ++round) {
    const Response response = refresh(refresh_token);
    ASSERT_EQ(response.result(), http::status::ok) << response.body();
    const auto body = json_of(response);
    EXPECT_EQ(body["refresh_token"], refresh_token);
    EXPECT_EQ(body["user"]["id"], admin.id);
    EXPECT_EQ(settings_status(body["access_token"]), http::status::ok);
  }
  EXPECT_EQ(refresh(admin.token).result(), http::status::unauthorized)
      << "an access token is no refresh token";
}

TEST_F(Auth, AccessTokensLastEightHoursAndRefreshTokensThirtyDays) {
  const auto admin = service_.add_business("Blue Lagoon");
  const std::string refresh_token = json_of(login(admin.username, admin.password))["refresh_token"];
  service_.advance_clock(hours(8) - std::chrono::seconds(5));
  EXPECT_EQ(settings_status(admin.token), http::status::ok);
  service_.advance_clock(std::chrono::seconds(10));
  EXPECT_EQ(settings_status(admin.token), http::status::unauthorized);
  EXPECT_EQ(refresh(refresh_token).result(), http::status::ok);

  service_.advance_clock(hours(24 * 30));
  const Response expired = refresh(refresh_token);
  EXPECT_EQ(expired.result(), http::status::unauthorized);
  EXPECT_FALSE(message_of(expired).empty());
}

TEST_F(Auth, RepeatedFailuresAreLimitedPerUserName) {
  const auto admin = service_.add_business("Blue Lagoon");
  for (int attempt = 0; attempt < 5; ++attempt) {
    EXPECT_EQ(login(admin.username, "wrong").result(), http::status::unauthorized);
  }
  const Response limited = login(admin.username, admin.password);
  EXPECT_EQ(limited.result(), http::status::too_many_requests);
  EXPECT_NE(message_of(limited).find("try again in 15 minutes"), std::string::npos)
      << message_of(limited);

  service_.advance_clock(std::chrono::minutes(15));
  EXPECT_EQ(login(admin.username, admin.password).result(), http::status::ok);
}

TEST_F(Auth, RepeatedFailuresAreLimitedPerAddress) {
  const auto admin = service_.add_business("Blue Lagoon");
  for (int attempt = 0; attempt < 30; ++attempt) {
    login("guess-" + std::to_string(attempt), "wrong");
  }
  EXPECT_EQ(login(admin.username, admin.password).result(), http::status::too_many_requests);
}

TEST_F(Auth, SuspendingABusinessEndsItsSessionsAtOnce) {
  const auto admin = service_.add_business("Blue Lagoon");
  const auto other = service_.add_business("Other Bar");
  const std::string refresh_token = json_of(login(admin.username, admin.password))["refresh_token"];
  const std::string console = service_.add_operator("operator", "operator secret");

  const Response suspended =
      service_.call(http::verb::put, "/super-admin/businesses/" + admin.business_id, console,
                    {{"is_active", false}});
  ASSERT_EQ(suspended.result(), http::status::ok) << suspended.body();
  EXPECT_EQ(settings_status(admin.token), http::status::unauthorized);
  EXPECT_EQ(refresh(refresh_token).result(), http::status::unauthorized);
  const Response refused = login(admin.username, admin.password);
  EXPECT_EQ(refused.result(), http::status::forbidden);
  EXPECT_EQ(message_of(refused), "This business is suspended");
  EXPECT_EQ(settings_status(other.token), http::status::ok);

  service_.call(http::verb::put, "/super-admin/businesses/" + admin.business_id, console,
                {{"is_active", true}});
  EXPECT_EQ(login(admin.username, admin.password).result(), http::status::ok);
}

TEST_F(Auth, EveryOtherEndpointNeedsAValidBearerToken) {
  for (const char* target : {"/settings", "/users", "/bars", "/audit-logs", "/events"}) {
    for (const std::string& token :
         std::vector<std::string>{"", "not-a-token", std::string(64, 'a')}) {
      const Response response = service_.call(http::verb::get, target, token);
      EXPECT_EQ(response.result(), http::status::unauthorized) << target << " " << token;
      EXPECT_FALSE(message_of(response).empty()) << target;
    }
  }
  EXPECT_EQ(service_.call(http::verb::get, "/plans").result(), http::status::ok);
}

}  // namespace
}  // namespace tapro
