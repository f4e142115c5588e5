// Who may call what: the role matrix of every staff route, and tenant
// isolation on every :id path.
#include <gtest/gtest.h>

#include <algorithm>

#include "api/ids.h"
#include "app/service_routes.h"
#include "support/counter_fixture.h"
#include "support/event_stream.h"

namespace tapro {
namespace {

using testing::Account;
using testing::json_of;

// These names serve both as the roles given to add_user and as the keys of the accounts in the
// matrix test.
const std::vector<std::string> kRoles{"admin", "supervisor", "bartender", "server"};

class Permissions : public testing::CounterFixture {};

// One record of each kind to call the :id routes on, and a spare one of each
// kind for the deletions, so that a deletion leaves the other rows' records.
class StaffRoutes : public testing::CounterFixture {
 protected:
  // The item is made through the API with the administrator's token. This can run while the
  // members below are initialized, because the base fixture, with its service and administrator,
  // is built first.
  std::string new_warehouse_item() {
    return json_of(
        service_.call(http::verb::post, "/warehouse", admin_.token, {{"name", "Ice"}}))["id"];
  }

  const std::string bar_ = add_bar(admin_, "Patio");
  const std::string spare_bar_ = add_bar(admin_, "Deck");
  const std::string other_user_ = service_.add_user(admin_.business_id, "server").id;
  const std::string spare_user_ = service_.add_user(admin_.business_id, "server").id;
  const std::string customer_ = seed_customer("Ann");
  const std::string spare_customer_ = seed_customer("Ben");
  const std::string drink_ = seed_drink("Lager", 300, 1000);
  const std::string spare_drink_ = seed_drink("Stout", 400, 10);
  const std::string item_ = new_warehouse_item();
  const std::string spare_item_ = new_warehouse_item();
  // Each tab gets a customer of its own, since a customer may have one open tab per date. That
  // leaves customer_ without a tab, free for the rows that open one.
  const std::string tab_ = opened_tab(admin_, seed_customer("Cid"));
  const std::string spare_tab_ = opened_tab(admin_, seed_customer("Dee"));
  // Members are initialized in the order they are declared, so this must stay below tab_ and
  // drink_, whose ids it uses.
  const std::string order_ = added_order(admin_, tab_, drink_);
};

// A staff route as the router names it, the request that calls it, and the
// roles that may call it; every other role must get 403.
struct StaffRoute {
  // `route` is the router's pattern, such as "PUT /bars/:id", and is compared with the registered
  // routes; `target` is the path really requested, with a record's id filled in. Both must
  // describe the same route, or the test checks one and ticks off another.
  std::string route;
  std::vector<std::string> allowed;
  std::string target;
  nlohmann::json body = nlohmann::json::object();
};

// Not 403 is allowed: a dummy body may well be refused as bad input, a
// missing record or a conflict, but never for the caller's role.
TEST_F(StaffRoutes, EachAdmitsExactlyItsRoles) {
  // The role sets are written out here instead of being taken from Access, so that a change to one
  // of its sets shows up as a failure.
  const std::vector<std::string> every_role = kRoles;
  const std::vector<std::string> managers{"admin", "supervisor"};
  const std::vector<std::string> admin{"admin"};
  const std::string tab_orders = "/tabs/" + tab_ + "/orders";
  // The rows run from top to bottom against one service, and the allowed calls really take effect.
  // A row that removes a record must therefore aim at a spare one or come after the rows that need
  // it. POST /tabs has two rows because its body decides which roles may call it.
  const std::vector<StaffRoute> routes{
      {"GET /users", admin, "/users"},
      {"POST /users", admin, "/users"},
      {"PUT /users/:id", admin, "/users/" + other_user_, {{"name", "Renamed"}}},
      {"DELETE /users/:id", admin, "/users/" + spare_user_},
      {"GET /bars", every_role, "/bars"},
      {"POST /bars", admin, "/bars"},
      {"PUT /bars/:id", admin, "/bars/" + bar_},
      {"DELETE /bars/:id", admin, "/bars/" + spare_bar_},
      {"GET /settings", every_role, "/settings"},
      {"PUT /settings/:key", admin, "/settings/currency", {{"value", "ZAR"}}},
      {"POST /settings/supervisorPassword/verify", every_role,
       "/settings/supervisorPassword/verify"},
      {"GET /customers", every_role, "/customers"},
      {"POST /customers", every_role, "/customers"},
      {"PUT /customers/:id", admin, "/customers/" + customer_},
      {"DELETE /customers/:id", admin, "/customers/" + spare_customer_},
      {"GET /drinks", every_role, "/drinks"},
      {"POST /drinks", managers, "/drinks"},
      {"PUT /drinks/:id", managers, "/drinks/" + drink_},
      {"PUT /drinks/:id/barcode", managers, "/drinks/" + drink_ + "/barcode"},
      {"PUT /drinks/:id/stock",
       every_role,
       "/drinks/" + drink_ + "/stock",
       {{"stock", 900}, {"expected_stock", 1000}}},
      {"DELETE /drinks/:id", managers, "/drinks/" + spare_drink_},
      {"GET /warehouse", managers, "/warehouse"},
      {"POST /warehouse", managers, "/warehouse"},
      {"PUT /warehouse/:id", managers, "/warehouse/" + item_},
      {"DELETE /warehouse/:id", managers, "/warehouse/" + spare_item_},
      {"POST /warehouse/import", managers, "/warehouse/import"},
      {"POST /warehouse/transfer", managers, "/warehouse/transfer"},
      {"GET /warehouse/transfers", managers, "/warehouse/transfers"},
      {"GET /tabs", every_role, "/tabs"},
      {"POST /customers/:id/open-tab", every_role, "/customers/" + customer_ + "/open-tab"},
      {"POST /tabs", every_role, "/tabs", {{"customer_id", customer_}}},
      {"POST /tabs", admin, "/tabs", {{"tab", nlohmann::json::object()}}},  // a restore
      {"PUT /tabs/:id", every_role, "/tabs/" + tab_},
      {"DELETE /tabs/:id", admin, "/tabs/" + spare_tab_},
      {"GET /tabs/:id/orders", every_role, tab_orders},
      {"POST /tabs/:id/orders", every_role, tab_orders},
      {"DELETE /tabs/:id/orders/:orderId", every_role, tab_orders + "/" + order_},
      {"POST /payments", every_role, "/payments"},
      {"POST /orders", every_role, "/orders"},
      {"POST /audit-logs", every_role, "/audit-logs"},
      {"GET /audit-logs", managers, "/audit-logs"},
      {"GET /events", every_role, "/events"},
      {"GET /reports/bartender-sales", managers, "/reports/bartender-sales"},
      {"GET /reports/waiter-sales", managers, "/reports/waiter-sales"},
      {"GET /reports/weekly-performers", managers, "/reports/weekly-performers"},
      {"GET /reports/monthly-top-performers", managers, "/reports/monthly-top-performers"},
      {"GET /reports/top-drinks", managers, "/reports/top-drinks"},
      {"GET /reports/stock-flow", managers, "/reports/stock-flow"},
      {"GET /reports/takings", managers, "/reports/takings"},
      {"GET /reports/end-of-day", managers, "/reports/end-of-day?date=2026-04-14"},
      // Last: it ends the sign-in of each account that calls it.
      {"POST /auth/logout", every_role, "/auth/logout"},
  };
  // Routes that take no staff token: public ones, and the operator console's.
  const std::vector<std::string> public_routes{
      "GET /health", "POST /auth/login", "POST /auth/refresh",     "GET /plans",
      "GET /setup",  "POST /setup",      "POST /super-admin/login"};
  // These want the operator's own sign-in, so even a business administrator's token must get 401
  // here and not 403.
  const std::vector<std::string> operator_routes{
      "GET /super-admin/businesses",     "POST /super-admin/businesses",
      "PUT /super-admin/businesses/:id", "GET /super-admin/users",
      "GET /super-admin/plans",          "GET /super-admin/plans/:id",
      "POST /super-admin/plans",         "PUT /super-admin/plans/:id",
      "DELETE /super-admin/plans/:id",   "PUT /super-admin/password",
      "POST /super-admin/logout"};

  // This router only supplies the list of registered routes; the requests below go to the running
  // service.
  Router router;
  add_service_routes(router, service_.context());
  std::vector<std::string> registered = router.routes();
  std::vector<std::string> listed = public_routes;
  listed.insert(listed.end(), operator_routes.begin(), operator_routes.end());
  for (const StaffRoute& route : routes) listed.push_back(route.route);
  std::ranges::sort(registered);
  std::ranges::sort(listed);
  // The two POST /tabs rows leave a duplicate, and unique drops only equal neighbours, so the sort
  // has to come first. `registered` is not thinned out, so a route registered twice fails the
  // comparison.
  listed.erase(std::ranges::unique(listed).begin(), listed.end());
  EXPECT_EQ(listed, registered) << "every registered route belongs in one of the tables";

  // The fixture's administrator plays the admin role; the other three roles get a fresh user in
  // the same business, so that all of them can reach the same records.
  std::map<std::string, Account> accounts{{"admin", admin_}};
  for (const std::string& role : kRoles) {
    if (role != "admin") accounts[role] = service_.add_user(admin_.business_id, role);
  }
  // The method is the text before the first space: "GET /users" gives "GET".
  const auto method_of = [](const std::string& route) {
    return http::string_to_verb(route.substr(0, route.find(' ')));
  };
  const auto status_of = [&](const StaffRoute& route, const std::string& token) {
    if (route.route == "GET /events") return testing::EventStream(service_.port(), token).status();
    return service_.call(method_of(route.route), route.target, token, route.body).result();
  };
  for (const StaffRoute& route : routes) {
    // An empty token must be refused before the role is looked at, with 401. This call comes first
    // in each row and, being refused, leaves the row's record for the calls that follow.
    EXPECT_EQ(status_of(route, ""), http::status::unauthorized) << route.route;
    // Every role calls the same target in turn, so the administrator's deletion of the spare drink
    // leaves the supervisor a missing record. That still passes, because an allowed role is only
    // required not to get 403.
    for (const std::string& role : kRoles) {
      const http::status status = status_of(route, accounts[role].token);
      const bool allowed = std::ranges::find(route.allowed, role) != route.allowed.end();
      if (allowed) {
        EXPECT_NE(status, http::status::forbidden) << route.route << " as " << role;
      } else {
        EXPECT_EQ(status, http::status::forbidden) << route.route << " as " << role;
      }
    }
  }
  // The requests carry neither token nor body, so a public route may refuse them as bad input;
  // only a 401 would show that it asks for a sign-in. The path starts after the space: "GET
  // /health" gives "/health".
  for (const std::string& route : public_routes) {
    EXPECT_NE(service_.call(method_of(route), route.substr(route.find(' ') + 1)).result(),
              http::status::unauthorized)
        << route << " needs no token";
  }
  for (const std::string& route : operator_routes) {
    std::string target = route.substr(route.find(' ') + 1);
    // The three characters of ":id" become "p1", turning "/super-admin/plans/:id" into
    // "/super-admin/plans/p1". The record need not exist, since the token is expected to be
    // refused first.
    if (const auto id = target.find(":id"); id != std::string::npos) target.replace(id, 3, "p1");
    EXPECT_EQ(service_.call(method_of(route), target, admin_.token).result(),
              http::status::unauthorized)
        << route << " refuses a staff token";
  }
}

TEST_F(Permissions, AnotherBusinesssRecordsAnswerLikeMissingOnes) {
  const Account other = service_.add_business("Other Bar");
  const std::string other_bar =
      json_of(service_.call(http::verb::post, "/bars", other.token, {{"name", "Theirs"}}))["id"];
  const std::string other_user = service_.add_user(other.business_id, "bartender").id;
  const nlohmann::json rename{{"name", "Mine now"}};
  // Three kinds of id are tried: real records of the other business, well-formed ids that belong
  // to nobody, and one that is no id at all. All must answer 404, so the status does not tell a
  // caller that a record exists elsewhere.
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
  // The status alone would not show a change made before the refusal, so the other business is
  // read back with its own token: its bar keeps its name, and its two users, the owner and the
  // bartender, are both there. The caller's own business must not have gained a bar either.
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
  // Two different rules give 403 here: the first call edits someone else's profile, the second
  // edits the caller's own but touches the role, which its owner may not change.
  EXPECT_EQ(put_user(bartender, server, {{"name", "X"}}).result(), http::status::forbidden);
  EXPECT_EQ(put_user(bartender, bartender, {{"role", "admin"}}).result(), http::status::forbidden);

  const Response own =
      put_user(bartender, bartender, {{"name", "Bea"}, {"password", "new password"}});
  ASSERT_EQ(own.result(), http::status::ok) << own.body();
  EXPECT_EQ(json_of(own)["name"], "Bea");
  // Signing in again proves that the new password was stored; the answer to the change shows only
  // the name.
  EXPECT_NO_THROW(service_.sign_in(bartender.username, "new password"));

  EXPECT_EQ(put_user(admin_, server, {{"role", "supervisor"}}).result(), http::status::ok);
  // The token dates from when this user was a server, a role that may not read the audit log.
  // Success therefore means that the role is looked up per request and not fixed at sign-in.
  EXPECT_EQ(service_.call(http::verb::get, "/audit-logs", server.token).result(), http::status::ok)
      << "a new role applies to the sessions already open";
}

TEST_F(Permissions, TheLastAdministratorCannotStepDown) {
  // The name is sent along with the role so that a half-applied change would show: if the role
  // were refused but the name written, the check on the name below would fail.
  const auto demote = [&](const Account& who, const Account& whom) {
    return service_.call(http::verb::put, "/users/" + whom.id, who.token,
                         {{"role", "server"}, {"name", "Still here"}});
  };
  const Response alone = demote(admin_, admin_);
  EXPECT_EQ(alone.result(), http::status::conflict);
  EXPECT_EQ(testing::message_of(alone),
            "The business needs at least one administrator; make another member administrator "
            "first");
  // The administrator is still the business's only user at this point, so the first element must
  // be theirs.
  const auto me = json_of(service_.call(http::verb::get, "/users", admin_.token));
  EXPECT_EQ(me[0]["role"], "admin");
  EXPECT_NE(me[0]["name"], "Still here") << "a refused change writes nothing";

  // With a second administrator, either may step down, but not both.
  const Account second = service_.add_user(admin_.business_id, "admin");
  // The second administrator makes both calls, because the first call turns admin_ into a server.
  // After it `second` is the last administrator, and the same request on themselves is refused.
  EXPECT_EQ(demote(second, admin_).result(), http::status::ok);
  EXPECT_EQ(demote(second, second).result(), http::status::conflict);
}

TEST_F(Permissions, DeletingAUserEndsTheirSessionsButNotOneself) {
  const Account bartender = service_.add_user(admin_.business_id, "bartender");
  EXPECT_EQ(service_.call(http::verb::delete_, "/users/" + bartender.id, admin_.token).result(),
            http::status::ok);
  // Every role may read the settings, so a refusal here can only come from the ended session. It
  // must be 401, as for a caller who is not signed in, and not 403.
  EXPECT_EQ(service_.call(http::verb::get, "/settings", bartender.token).result(),
            http::status::unauthorized);

  // The caller is also the only administrator left, so the message is checked as well as the
  // status: it shows that the rule against deleting oneself is the one that answered.
  const Response self = service_.call(http::verb::delete_, "/users/" + admin_.id, admin_.token);
  EXPECT_EQ(self.result(), http::status::conflict);
  EXPECT_EQ(testing::message_of(self), "You cannot delete yourself");
}

TEST_F(Permissions, UserNamesAreUniqueAcrossBusinesses) {
  const Account other = service_.add_business("Other Bar");
  // Apart from the username, which belongs to the other business's owner, the body is a valid new
  // user, so the name is the one thing left to conflict.
  const nlohmann::json body{{"name", "Sam"},
                            {"username", other.username},
                            {"password", "password 1"},
                            {"role", "server"}};
  const Response taken = service_.call(http::verb::post, "/users", admin_.token, body);
  EXPECT_EQ(taken.result(), http::status::conflict);
  EXPECT_NE(testing::message_of(taken).find("is taken"), std::string::npos);
}

TEST_F(Permissions, PlanLimitsRefuseOneRecordTooMany) {
  // The first number limits the bars and the second the users, as the messages checked below show.
  const std::string plan = service_.add_plan(1, 2);
  const Account owner = service_.add_business("Small Bar", plan);
  EXPECT_EQ(service_.call(http::verb::post, "/bars", owner.token, {{"name", "One"}}).result(),
            http::status::created);
  const Response bar = service_.call(http::verb::post, "/bars", owner.token, {{"name", "Two"}});
  // The owner is an administrator and may create bars, as the first call proved, so this 403 comes
  // from the plan and not from the role. The message has to name the limit for the two to be told
  // apart.
  EXPECT_EQ(bar.result(), http::status::forbidden);
  EXPECT_NE(testing::message_of(bar).find("at most 1 bars (max_bars)"), std::string::npos);

  const auto user = [&](const std::string& username) {
    return service_.call(
        http::verb::post, "/users", owner.token,
        {{"name", "N"}, {"username", username}, {"password", "password 1"}, {"role", "server"}});
  };
  // The owner already counts as one user, so this one fills the limit of 2 and the next is
  // refused. The random ending keeps the usernames unused in every business, which rules out a
  // conflict over the name.
  EXPECT_EQ(user("second-" + new_uuid()).result(), http::status::created);
  const Response third = user("third-" + new_uuid());
  EXPECT_EQ(third.result(), http::status::forbidden);
  EXPECT_NE(testing::message_of(third).find("max_users"), std::string::npos);
}

}  // namespace
}  // namespace tapro
