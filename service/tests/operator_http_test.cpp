// The operator console's endpoints and the public plan list.
#include <gtest/gtest.h>

#include "support/test_service.h"

namespace tapro {
namespace {

using testing::json_of;
using testing::message_of;
using testing::TestService;

// GoogleTest builds a new fixture for each test, so plans, businesses and password changes made in
// one test do not reach the next. console_ is the token that call() sends; tests that need another
// session, or none, go to service_ directly.
class Operator : public ::testing::Test {
 protected:
  Operator() : console_(service_.add_operator("operator", "first secret")) {}

  Response call(http::verb method, const std::string& target,
                const nlohmann::json& body = nullptr) {
    return service_.call(method, target, console_, body);
  }
  // Returns the new plan's id for use in later paths and bodies. The status is not checked here:
  // an answer without a string id fails in the conversion to std::string.
  std::string create_plan(const std::string& name, bool active) {
    return json_of(call(http::verb::post, "/super-admin/plans",
                        {{"name", name},
                         {"price", 29.99},
                         {"billing_period", "monthly"},
                         {"max_bars", 2},
                         {"max_users", 5},
                         {"max_drinks", 999999},
                         {"is_active", active}}))["id"];
  }

  // Must stay declared before console_: members are built in declaration order, and console_ is
  // initialised by a call on service_.
  TestService service_;
  std::string console_;
};

TEST_F(Operator, CreatesABusinessWhoseOwnerSignsInWithTheEmail) {
  // The plan comes first because the business is created with its id.
  const std::string plan = create_plan("Pro", true);
  const Response created = call(http::verb::post, "/super-admin/businesses",
                                {{"name", "Sunset Lounge"},
                                 {"owner_email", "ann@sunset.example"},
                                 {"owner_password", "owner pw"},
                                 {"plan_id", plan}});
  ASSERT_EQ(created.result(), http::status::created) << created.body();

  const auto businesses = json_of(call(http::verb::get, "/super-admin/businesses"));
  // Stops the test before businesses[0] is read; indexing past the end of a const JSON array is
  // undefined.
  ASSERT_EQ(businesses.size(), 1u);
  EXPECT_EQ(businesses[0]["name"], "Sunset Lounge");
  EXPECT_EQ(businesses[0]["plan_name"], "Pro");
  EXPECT_EQ(businesses[0]["is_active"], true);

  // The email and password given when the business was created are the owner's login, and the
  // token they yield must open a staff endpoint.
  const std::string token = service_.sign_in("ann@sunset.example", "owner pw");
  EXPECT_EQ(service_.call(http::verb::get, "/users", token).result(), http::status::ok);

  const auto users = json_of(call(http::verb::get, "/super-admin/users"));
  // The owner is the one user listed; the operator's own account is not among them.
  ASSERT_EQ(users.size(), 1u);
  EXPECT_EQ(users[0]["business_name"], "Sunset Lounge");
  EXPECT_EQ(users[0]["role"], "admin");
}

TEST_F(Operator, PlansAreKeptAndOnlyActiveOnesArePublic) {
  const std::string pro = create_plan("Pro", true);
  const std::string hidden = create_plan("Hidden", false);
  // An edit that leaves is_active out keeps the plan's state: a hidden plan
  // stays hidden.
  ASSERT_EQ(
      call(http::verb::put, "/super-admin/plans/" + hidden, {{"name", "Hidden"}, {"price", 5}})
          .result(),
      http::status::ok);
  // Sent without the console token, as the list is public. The hidden plan has just been edited,
  // so a size of 1 also shows that the edit did not activate it.
  const auto listed = json_of(service_.call(http::verb::get, "/plans"));
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["name"], "Pro");
  EXPECT_EQ(listed[0]["price"], 29.99);

  // Leaves out billing_period and is_active, so the check for "monthly" below reads a value kept
  // from create_plan.
  ASSERT_EQ(call(http::verb::put, "/super-admin/plans/" + pro,
                 {{"name", "Pro+"}, {"price", 0.1}, {"max_bars", 999}})
                .result(),
            http::status::ok);
  const auto plan = json_of(call(http::verb::get, "/super-admin/plans/" + pro));
  EXPECT_EQ(plan["name"], "Pro+");
  EXPECT_EQ(plan["price"], 0.1);
  EXPECT_EQ(plan["billing_period"], "monthly");

  EXPECT_EQ(call(http::verb::delete_, "/super-admin/plans/" + pro).result(), http::status::ok);
  EXPECT_EQ(call(http::verb::get, "/super-admin/plans/" + pro).result(), http::status::not_found);
  // Two plans were made and one deleted. The one left is the hidden plan, which the operator's
  // list shows although the public list does not.
  EXPECT_EQ(json_of(call(http::verb::get, "/super-admin/plans")).size(), 1u);
}

TEST_F(Operator, ChangesItsPasswordOnlyWithTheCurrentOne) {
  // Goes through call(), so the change is made from console_, the session that must survive it.
  const auto change = [&](const std::string& current, const std::string& replacement) {
    return call(http::verb::put, "/super-admin/password",
                {{"current_password", current}, {"new_password", replacement}});
  };
  const auto sign_in = [&](const std::string& password) {
    return service_.call(http::verb::post, "/super-admin/login", "",
                         {{"username", "operator"}, {"password", password}});
  };
  // This second session has to be opened before the password changes, or there would be nothing to
  // sign out.
  const std::string other_console = json_of(sign_in("first secret"))["token"];
  EXPECT_EQ(change("wrong", "second secret").result(), http::status::forbidden);
  // Five characters, one below the minimum of six. The current password is right here, so the
  // refusal can only concern the new one.
  const Response short_one = change("first secret", "12345");
  EXPECT_EQ(short_one.result(), http::status::bad_request);
  EXPECT_EQ(message_of(short_one), "Password must be at least 6 characters");
  // Succeeding with "first secret" also shows that the two refused attempts left the old password
  // in force.
  EXPECT_EQ(change("first secret", "second secret").result(), http::status::ok);
  EXPECT_EQ(call(http::verb::get, "/super-admin/plans").result(), http::status::ok)
      << "the console that made the change stays signed in";
  EXPECT_EQ(service_.call(http::verb::get, "/super-admin/plans", other_console).result(),
            http::status::unauthorized)
      << "every other console is signed out";

  EXPECT_EQ(sign_in("first secret").result(), http::status::unauthorized);
  EXPECT_EQ(sign_in("second secret").result(), http::status::ok);
}

TEST_F(Operator, SigningOutEndsThatConsolesToken) {
  // Gives a token separate from console_, so the test can tell ending one session from ending them
  // all.
  const std::string other_console = service_.add_operator("operator", "first secret");
  const Response signed_out = call(http::verb::post, "/super-admin/logout");
  ASSERT_EQ(signed_out.result(), http::status::no_content) << signed_out.body();
  EXPECT_EQ(call(http::verb::get, "/super-admin/businesses").result(), http::status::unauthorized);
  // An ended token cannot even sign out again.
  EXPECT_EQ(call(http::verb::post, "/super-admin/logout").result(), http::status::unauthorized);
  EXPECT_EQ(service_.call(http::verb::get, "/super-admin/businesses", other_console).result(),
            http::status::ok);
}

TEST(OperatorSignIn, GuessesSentAtOnceAreAllCounted) {
  // Builds its own service instead of using the fixture so that it can ask for kManyWorkers, which
  // lets the guesses overlap.
  TestService service({}, {}, testing::kManyWorkers);
  service.add_operator("operator", "first secret");
  const auto answers = service.call_at_once(20, http::verb::post, "/super-admin/login", "",
                                            {{"username", "operator"}, {"password", "guess"}});
  // 5 + 15 accounts for the 20 calls, and comparing whole maps fails on any other status. If a
  // guess were counted only after its password check, overlapping guesses could pass the limit
  // together and more than five would be answered unauthorized.
  EXPECT_EQ(testing::status_counts(answers),
            (std::map<http::status, int>{{http::status::unauthorized, 5},
                                         {http::status::too_many_requests, 15}}));
}

TEST_F(Operator, StaffTokensOpenNoConsoleAndConsoleTokensNoStaffEndpoint) {
  // Both tokens are live ones, each used on the other side's endpoint, so the refusals come from
  // the kind of token and not from an expired or unknown one.
  const auto admin = service_.add_business("Blue Lagoon");
  EXPECT_EQ(service_.call(http::verb::get, "/super-admin/businesses", admin.token).result(),
            http::status::unauthorized);
  EXPECT_EQ(service_.call(http::verb::get, "/settings", console_).result(),
            http::status::unauthorized);
}

}  // namespace
}  // namespace tapro
