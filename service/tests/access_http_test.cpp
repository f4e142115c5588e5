// Who may call what: the role matrix of every endpoint, and tenant isolation
// on every :id path.
#include <gtest/gtest.h>

#include <functional>

#include "api/ids.h"
#include "support/test_service.h"

namespace tapro {
namespace {

using testing::Account;
using testing::json_of;
using testing::TestService;

class Permissions : public ::testing::Test {
 public:
  Permissions() : admin_(service_.add_business("Blue Lagoon")) {}

  std::string new_bar() {
    return json_of(
        service_.call(http::verb::post, "/bars", admin_.token, {{"name", "Patio"}}))["id"];
  }
  std::string new_user() { return service_.add_user(admin_.business_id, "server").id; }

 protected:
  TestService service_;
  Account admin_;
};

struct EndpointCase {
  http::verb method;
  std::function<std::string(Permissions&)> target;
  std::function<nlohmann::json()> body;
  std::vector<std::string> allowed;
};

TEST_F(Permissions, EachRoleMayCallExactlyItsEndpoints) {
  const std::vector<std::string> all{"admin", "supervisor", "bartender", "server"};
  const std::vector<std::string> admin_only{"admin"};
  const std::vector<std::string> managers{"admin", "supervisor"};
  auto none = [] { return nlohmann::json(); };
  auto fixed = [](const std::string& path) { return [path](Permissions&) { return path; }; };
  const std::vector<EndpointCase> cases{
      {http::verb::get, fixed("/users"), none, admin_only},
      {http::verb::post, fixed("/users"),
       [] {
         return nlohmann::json{{"name", "New"},
                               {"username", "user-" + new_uuid()},
                               {"password", "pw"},
                               {"role", "server"}};
       },
       admin_only},
      {http::verb::put, [](Permissions& t) { return "/users/" + t.new_user(); },
       [] {
         return nlohmann::json{{"name", "Renamed"}};
       },
       admin_only},
      {http::verb::delete_, [](Permissions& t) { return "/users/" + t.new_user(); }, none,
       admin_only},
      {http::verb::get, fixed("/bars"), none, all},
      {http::verb::post, fixed("/bars"),
       [] {
         return nlohmann::json{{"name", "Deck"}};
       },
       admin_only},
      {http::verb::put, [](Permissions& t) { return "/bars/" + t.new_bar(); },
       [] {
         return nlohmann::json{{"name", "Deck"}, {"location", nullptr}};
       },
       admin_only},
      {http::verb::delete_, [](Permissions& t) { return "/bars/" + t.new_bar(); }, none,
       admin_only},
      {http::verb::get, fixed("/settings"), none, all},
      {http::verb::put, fixed("/settings/currency"),
       [] {
         return nlohmann::json{{"value", "ZAR"}};
       },
       admin_only},
      {http::verb::put, fixed("/settings/supervisorPassword"),
       [] {
         return nlohmann::json{{"value", "sup"}};
       },
       admin_only},
      {http::verb::post, fixed("/settings/supervisorPassword/verify"),
       [] {
         return nlohmann::json{{"password", "sup"}};
       },
       all},
      {http::verb::get, fixed("/audit-logs"), none, managers},
      {http::verb::post, fixed("/audit-logs"),
       [] {
         return nlohmann::json{{"action", "Did"}};
       },
       all},
  };
  std::map<std::string, Account> accounts{{"admin", admin_}};
  for (const char* role : {"supervisor", "bartender", "server"}) {
    accounts[role] = service_.add_user(admin_.business_id, role);
  }
  for (const auto& endpoint : cases) {
    for (const auto& [role, account] : accounts) {
      const std::string target = endpoint.target(*this);
      const Response response =
          service_.call(endpoint.method, target, account.token, endpoint.body());
      const bool allowed = std::ranges::find(endpoint.allowed, role) != endpoint.allowed.end();
      const std::string label = std::string(http::to_string(endpoint.method)) + " " + target +
                                " as " + role + ": " + response.body();
      if (allowed) {
        EXPECT_EQ(response.result_int() / 100, 2) << label;
      } else {
        EXPECT_EQ(response.result(), http::status::forbidden) << label;
      }
    }
  }
}

TEST_F(Permissions, AnotherBusinesssRecordsAnswerLikeMissingOnes) {
  const Account other = service_.add_business("Other Bar");
  const std::string other_bar =
      json_of(service_.call(http::verb::post, "/bars", other.token, {{"name", "Theirs"}}))["id"];
  const std::string other_user = service_.add_user(other.business_id, "bartender").id;
  const nlohmann::json rename{{"name", "Mine now"}};
  const std::vector<std::tuple<http::verb, std::string, nlohmann::json>> cases{
      {http::verb::put, "/bars/" + other_bar, rename},
      {http::verb::delete_, "/bars/" + other_bar, nullptr},
      {http::verb::put, "/users/" + other_user, rename},
      {http::verb::delete_, "/users/" + other_user, nullptr},
      {http::verb::put, "/bars/" + new_uuid(), rename},
      {http::verb::delete_, "/users/" + new_uuid(), nullptr},
      {http::verb::put, "/bars/not%20an%20id", rename},
  };
  for (const auto& [method, target, body] : cases) {
    const Response response = service_.call(method, target, admin_.token, body);
    EXPECT_EQ(response.result(), http::status::not_found) << target << ": " << response.body();
  }
  const auto bars = json_of(service_.call(http::verb::get, "/bars", other.token));
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0]["name"], "Theirs");
  EXPECT_EQ(json_of(service_.call(http::verb::get, "/users", other.token)).size(), 2u);
  EXPECT_EQ(json_of(service_.call(http::verb::get, "/bars", admin_.token)).size(), 0u);
}

TEST_F(Permissions, ProfilesChangeOnlyByTheirOwnerOrAnAdministrator) {
  const Account bartender = service_.add_user(admin_.business_id, "bartender");
  const Account server = service_.add_user(admin_.business_id, "server");
  const auto put_user = [&](const Account& who, const Account& whom, const nlohmann::json& body) {
    return service_.call(http::verb::put, "/users/" + whom.id, who.token, body);
  };
  EXPECT_EQ(put_user(bartender, server, {{"name", "X"}}).result(), http::status::forbidden);
  EXPECT_EQ(put_user(bartender, bartender, {{"role", "admin"}}).result(), http::status::forbidden);

  const Response own = put_user(bartender, bartender, {{"name", "Bea"}, {"password", "new pw"}});
  ASSERT_EQ(own.result(), http::status::ok) << own.body();
  EXPECT_EQ(json_of(own)["name"], "Bea");
  EXPECT_NO_THROW(service_.sign_in(bartender.username, "new pw"));

  EXPECT_EQ(put_user(admin_, server, {{"role", "supervisor"}}).result(), http::status::ok);
  EXPECT_EQ(service_.call(http::verb::get, "/audit-logs", server.token).result(), http::status::ok)
      << "a new role applies to the sessions already open";
}

TEST_F(Permissions, DeletingAUserEndsTheirSessionsButNotOneself) {
  const Account bartender = service_.add_user(admin_.business_id, "bartender");
  EXPECT_EQ(service_.call(http::verb::delete_, "/users/" + bartender.id, admin_.token).result(),
            http::status::ok);
  EXPECT_EQ(service_.call(http::verb::get, "/settings", bartender.token).result(),
            http::status::unauthorized);

  const Response self = service_.call(http::verb::delete_, "/users/" + admin_.id, admin_.token);
  EXPECT_EQ(self.result(), http::status::conflict);
  EXPECT_EQ(testing::message_of(self), "You cannot delete yourself");
}

TEST_F(Permissions, UserNamesAreUniqueAcrossBusinesses) {
  const Account other = service_.add_business("Other Bar");
  const nlohmann::json body{
      {"name", "Sam"}, {"username", other.username}, {"password", "pw"}, {"role", "server"}};
  const Response taken = service_.call(http::verb::post, "/users", admin_.token, body);
  EXPECT_EQ(taken.result(), http::status::conflict);
  EXPECT_NE(testing::message_of(taken).find("is taken"), std::string::npos);
}

TEST_F(Permissions, PlanLimitsRefuseOneRecordTooMany) {
  const std::string plan = service_.add_plan(1, 2);
  const Account owner = service_.add_business("Small Bar", plan);
  EXPECT_EQ(service_.call(http::verb::post, "/bars", owner.token, {{"name", "One"}}).result(),
            http::status::created);
  const Response bar = service_.call(http::verb::post, "/bars", owner.token, {{"name", "Two"}});
  EXPECT_EQ(bar.result(), http::status::forbidden);
  EXPECT_NE(testing::message_of(bar).find("at most 1 bars (max_bars)"), std::string::npos);

  const auto user = [&](const std::string& username) {
    return service_.call(
        http::verb::post, "/users", owner.token,
        {{"name", "N"}, {"username", username}, {"password", "p"}, {"role", "server"}});
  };
  EXPECT_EQ(user("second-" + new_uuid()).result(), http::status::created);
  const Response third = user("third-" + new_uuid());
  EXPECT_EQ(third.result(), http::status::forbidden);
  EXPECT_NE(testing::message_of(third).find("max_users"), std::string::npos);
}

}  // namespace
}  // namespace tapro
