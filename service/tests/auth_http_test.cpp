// Sign-in, refresh, token lifetime, sign-in limits and suspension, over HTTP.
#include <gtest/gtest.h>

#include <functional>

#include "auth/password_hasher.h"
#include "store/database.h"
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

TEST_F(Auth, SigningOutEndsThatSignInOnly) {
  const auto admin = service_.add_business("Blue Lagoon");
  const auto till = json_of(login(admin.username, admin.password));
  const auto office = json_of(login(admin.username, admin.password));
  const std::string till_access = till["access_token"];
  const std::string till_refresh = till["refresh_token"];
  const std::string refreshed_access = json_of(refresh(till_refresh))["access_token"];

  const Response signed_out = service_.call(http::verb::post, "/auth/logout", till_access);
  ASSERT_EQ(signed_out.result(), http::status::no_content) << signed_out.body();
  EXPECT_TRUE(signed_out.body().empty());
  EXPECT_EQ(settings_status(till_access), http::status::unauthorized);
  EXPECT_EQ(settings_status(refreshed_access), http::status::unauthorized)
      << "an access token minted by the sign-in's refresh token ends with it";
  EXPECT_EQ(refresh(till_refresh).result(), http::status::unauthorized);
  EXPECT_EQ(settings_status(office["access_token"]), http::status::ok);
  EXPECT_EQ(refresh(office["refresh_token"]).result(), http::status::ok);
  EXPECT_EQ(service_.call(http::verb::post, "/auth/logout", till_access).result(),
            http::status::unauthorized);
}

TEST_F(Auth, APasswordChangeEndsEveryOtherSignInOfTheAccount) {
  const auto admin = service_.add_business("Blue Lagoon");
  const auto bartender = service_.add_user(admin.business_id, "bartender");
  std::string password = bartender.password;
  const auto office = json_of(login(bartender.username, password));
  for (const bool by_themself : {true, false}) {
    const auto other = json_of(login(bartender.username, password));
    const auto own = json_of(login(bartender.username, password));
    const std::string changer = by_themself ? own["access_token"].get<std::string>() : admin.token;
    password = by_themself ? "changed by the bartender" : "changed by an administrator";
    const Response changed =
        service_.call(http::verb::put, "/users/" + bartender.id, changer, {{"password", password}});
    ASSERT_EQ(changed.result(), http::status::ok) << changed.body();
    for (const auto& ended : {other, office}) {
      EXPECT_EQ(settings_status(ended["access_token"]), http::status::unauthorized) << by_themself;
      EXPECT_EQ(refresh(ended["refresh_token"]).result(), http::status::unauthorized)
          << by_themself;
    }
    const http::status where_changed = settings_status(own["access_token"]);
    EXPECT_EQ(where_changed, by_themself ? http::status::ok : http::status::unauthorized)
        << "the bartender stays signed in where they changed it, not when an administrator did";
    EXPECT_EQ(settings_status(admin.token), http::status::ok) << "other accounts stay";
    EXPECT_EQ(login(bartender.username, password).result(), http::status::ok);
  }
}

TEST_F(Auth, ASessionUsedAMomentAgoStillEndsAtOnce) {
  const auto admin = service_.add_business("Blue Lagoon");
  const std::string console = service_.add_operator("operator", "operator secret");
  struct Ending {
    std::string what;
    std::function<std::string()> account;  // a signed-in token of the account it ends
    std::function<void(const std::string& token)> end;
    std::string target;
    http::status after;
  };
  std::string user_id;
  const auto staff = [&](const std::string& role) {
    return [&, role] {
      const auto account = service_.add_user(admin.business_id, role);
      user_id = account.id;
      return account.token;
    };
  };
  const std::vector<Ending> endings{
      {"signing out", staff("bartender"),
       [&](const std::string& token) { service_.call(http::verb::post, "/auth/logout", token); },
       "/settings", http::status::unauthorized},
      {"losing a role", staff("admin"),
       [&](const std::string&) {
         service_.call(http::verb::put, "/users/" + user_id, admin.token, {{"role", "server"}});
       },
       "/users", http::status::forbidden},
      {"being deleted", staff("server"),
       [&](const std::string&) {
         service_.call(http::verb::delete_, "/users/" + user_id, admin.token);
       },
       "/settings", http::status::unauthorized},
      {"a suspended business", [&] { return service_.add_business("Other Bar").token; },
       [&](const std::string&) {
         for (const auto& entry :
              json_of(service_.call(http::verb::get, "/super-admin/businesses", console))) {
           if (entry["name"] == "Other Bar") {
             service_.call(http::verb::put,
                           "/super-admin/businesses/" + entry["id"].get<std::string>(), console,
                           {{"is_active", false}});
           }
         }
       },
       "/settings", http::status::unauthorized},
  };
  for (const Ending& ending : endings) {
    const std::string token = ending.account();
    ASSERT_EQ(service_.call(http::verb::get, ending.target, token).result(), http::status::ok)
        << ending.what;
    ending.end(token);
    EXPECT_EQ(service_.call(http::verb::get, ending.target, token).result(), ending.after)
        << ending.what;
  }
}

TEST_F(Auth, AccountPasswordsHaveAtLeastEightCharacters) {
  const auto admin = service_.add_business("Blue Lagoon");
  const std::string console = service_.add_operator("operator", "operator secret");
  const auto new_user = [&](const std::string& password) {
    static int next = 0;
    return service_.call(http::verb::post, "/users", admin.token,
                         {{"name", "Sam"},
                          {"username", "sam" + std::to_string(next++)},
                          {"password", password},
                          {"role", "server"}});
  };
  const auto own_change = [&](const std::string& password) {
    return service_.call(http::verb::put, "/users/" + admin.id, admin.token,
                         {{"password", password}});
  };
  const auto new_owner = [&](const std::string& password) {
    static int next = 0;
    return service_.call(http::verb::post, "/super-admin/businesses", console,
                         {{"name", "Bar " + std::to_string(next)},
                          {"owner_email", "owner" + std::to_string(next++) + "@bar.example"},
                          {"owner_password", password}});
  };
  for (const auto& [what, send] :
       std::vector<std::pair<std::string, std::function<Response(const std::string&)>>>{
           {"a new member", new_user},
           {"a changed password", own_change},
           {"an owner", new_owner}}) {
    const Response short_one = send("7 chars");
    EXPECT_EQ(short_one.result(), http::status::bad_request) << what;
    EXPECT_EQ(message_of(short_one), "Password must be at least 8 characters") << what;
    EXPECT_EQ(send("ñandú€ßø").result_int() / 100, 2u) << what << ": eight characters, more bytes";
  }
}

TEST_F(Auth, ASignInRenewsAPasswordHashKeptAtAnotherCost) {
  const auto admin = service_.add_business("Blue Lagoon");
  const auto stored_hash = [&] {
    return service_.database()
        .query("SELECT password_hash FROM users WHERE id = ?", {admin.id})
        .front()
        .text(0);
  };
  const PasswordHasher service_cost(HashCost::lowest_for_tests());
  const std::string older = PasswordHasher({2, 16 * 1024}).hash(admin.password);
  ASSERT_TRUE(service_cost.needs_rehash(older));
  service_.execute("UPDATE users SET password_hash = '" + older + "' WHERE id = '" + admin.id +
                   "'");

  EXPECT_EQ(login(admin.username, "wrong password").result(), http::status::unauthorized);
  EXPECT_EQ(stored_hash(), older);
  ASSERT_EQ(login(admin.username, admin.password).result(), http::status::ok);
  const std::string renewed = stored_hash();
  EXPECT_FALSE(service_cost.needs_rehash(renewed));
  EXPECT_TRUE(service_cost.verify(renewed, admin.password));
  EXPECT_EQ(login(admin.username, admin.password).result(), http::status::ok);
  EXPECT_EQ(stored_hash(), renewed);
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
