// The drinks catalogue: exact prices, bar scoping, the plan's drink limit,
// deletion while orders refer to a drink, and stock changes that survive
// several tills selling at once.
#include <gtest/gtest.h>

#include <thread>

#include "support/test_service.h"

namespace tapro {
namespace {

using testing::Account;
using testing::json_of;
using testing::message_of;
using testing::TestService;

// Fixture for the catalogue tests: a new service and one business for each test, with admin_ as
// the account the helpers add() and list() use. Helpers that take an Account let a test send the
// same request as another role or another business.
class Drinks : public ::testing::Test {
 protected:
  Drinks() : admin_(service_.add_business("Blue Lagoon")) {}

  Response post(const nlohmann::json& body, const Account& who) {
    return service_.call(http::verb::post, "/drinks", who.token, body);
  }
  // Creates a drink as admin_ and returns the answer, filling in a price of 2.5 unless the test
  // gives one. The clock moves on a second after each drink so that no two share a creation time;
  // tests that index the list or take its last element depend on that order. A failed creation is
  // reported but doesn't stop the test.
  nlohmann::json add(const std::string& name, nlohmann::json fields = nlohmann::json::object()) {
    fields["name"] = name;
    if (!fields.contains("price")) fields["price"] = 2.5;
    const Response response = post(fields, admin_);
    EXPECT_EQ(response.result(), http::status::created) << response.body();
    service_.advance_clock(std::chrono::seconds(1));  // lists are in creation order
    return json_of(response);
  }
  // The query is appended to the path as it stands, so it must bring its own question mark.
  nlohmann::json list(const std::string& query = "") {
    return json_of(service_.call(http::verb::get, "/drinks" + query, admin_.token));
  }
  std::vector<std::string> names(const nlohmann::json& drinks) {
    std::vector<std::string> names;
    for (const auto& drink : drinks) names.push_back(drink["name"]);
    return names;
  }
  Response put_stock(const std::string& id, const nlohmann::json& body, const Account& who) {
    return service_.call(http::verb::put, "/drinks/" + id + "/stock", who.token, body);
  }
  // Opens the bar in the business of whoever asks, which lets a test obtain a bar id that is
  // foreign to admin_.
  std::string new_bar(const Account& who) {
    return json_of(service_.call(http::verb::post, "/bars", who.token, {{"name", "Patio"}}))["id"];
  }

  // Must stay above admin_: members are initialised in the order they are declared, and admin_ is
  // made by calling this service.
  TestService service_;
  Account admin_;
};

// None of these prices has an exact binary form, so the comparisons hold only if each comes back
// as the very double that was sent.
TEST_F(Drinks, PricesReadBackExactly) {
  add("Shot", {{"price", 0.10}});
  add("Lager", {{"price", 12.34}});
  add("Mint", {{"price", 0.07}});
  const auto drinks = list();
  ASSERT_EQ(drinks.size(), 3u);
  EXPECT_EQ(drinks[0]["price"], 0.10);
  EXPECT_EQ(drinks[1]["price"], 12.34);
  EXPECT_EQ(drinks[2]["price"], 0.07);
  // Looks at the raw text because parsing hides how a number was written: 12.340 would give the
  // same double but fail here.
  EXPECT_NE(service_.call(http::verb::get, "/drinks", admin_.token).body().find("\"price\":12.34"),
            std::string::npos);
}

TEST_F(Drinks, AFormDrinkHasEveryFieldAndNullForWhatWasLeftOut) {
  const auto drink = add("Lager", {{"price", 3}, {"category", "Beer"}, {"stock", 24}});
  EXPECT_EQ(drink["stock"], 24);
  EXPECT_EQ(drink["category"], "Beer");
  // The drink is const, so indexing it doesn't add a missing key as null, as it would on a mutable
  // json object.
  for (const char* field : {"barcode", "icon", "warehouse_id", "bar_id"}) {
    EXPECT_TRUE(drink[field].is_null()) << field;
  }
  EXPECT_FALSE(drink["created_at"].get<std::string>().empty());
}

// Without a query the list spans the bars of the business. A drink added without a bar_id belongs
// to the main bar, just like one added with "main_", and four names ask for that bar: each must
// give Lager and Stout but not the patio's Cider.
TEST_F(Drinks, TheListIsScopedToTheAskedBar) {
  const std::string patio = new_bar(admin_);
  add("Lager");
  add("Cider", {{"bar_id", patio}});
  add("Stout", {{"bar_id", "main_"}});
  EXPECT_EQ(names(list()), (std::vector<std::string>{"Lager", "Cider", "Stout"}));
  EXPECT_EQ(names(list("?bar_id=" + patio)), std::vector<std::string>{"Cider"});
  for (const char* main : {"demo", "main", "main_", "default_bar"}) {
    EXPECT_EQ(names(list(std::string("?bar_id=") + main)),
              (std::vector<std::string>{"Lager", "Stout"}))
        << main;
  }
  // A bar of another business and one that doesn't exist get the same kind of refusal, for listing
  // and for adding alike.
  const std::string theirs = new_bar(service_.add_business("Other Bar"));
  for (const std::string& bar : {theirs, std::string("nowhere")}) {
    const Response listed = service_.call(http::verb::get, "/drinks?bar_id=" + bar, admin_.token);
    EXPECT_EQ(listed.result(), http::status::bad_request);
    EXPECT_NE(message_of(listed).find("bar_id"), std::string::npos) << message_of(listed);
    const Response added = post({{"name", "Gin"}, {"price", 4}, {"bar_id", bar}}, admin_);
    EXPECT_EQ(added.result(), http::status::bad_request);
    EXPECT_NE(message_of(added).find("bar_id"), std::string::npos) << message_of(added);
  }
  // Still the three drinks from the start: the refused Gins were not stored.
  EXPECT_EQ(list().size(), 3u);
}

TEST_F(Drinks, ThePlansDrinkLimitIsKept) {
  const std::string plan = service_.add_plan(5, 5);
  // The limit is lowered in the database before the business joins the plan, so two drinks fill it
  // and the third is the first to be refused.
  service_.execute("UPDATE plans SET max_drinks = 2 WHERE id = '" + plan + "'");
  const Account owner = service_.add_business("Small Bar", plan);
  for (const char* name : {"Lager", "Cider"}) {
    EXPECT_EQ(post({{"name", name}, {"price", 1}}, owner).result(), http::status::created);
  }
  const Response third = post({{"name", "Stout"}, {"price", 1}}, owner);
  EXPECT_EQ(third.result(), http::status::forbidden);
  EXPECT_NE(message_of(third).find("max_drinks"), std::string::npos) << message_of(third);
  EXPECT_EQ(json_of(service_.call(http::verb::get, "/drinks", owner.token)).size(), 2u);
}

// Reading is open to the three roles tried here, while adding, editing and setting a barcode
// succeed for the supervisor alone. The method decides the success status: 201 for a new drink,
// 200 for a change.
TEST_F(Drinks, OnlyManagersChangeTheCatalogue) {
  const std::string id = add("Lager")["id"];
  const nlohmann::json form{{"name", "Lager"}, {"price", 3}};
  for (const std::string role : {"supervisor", "bartender", "server"}) {
    const Account who = service_.add_user(admin_.business_id, role);
    const auto expected = role == "supervisor" ? http::status::ok : http::status::forbidden;
    const auto created = role == "supervisor" ? http::status::created : http::status::forbidden;
    EXPECT_EQ(service_.call(http::verb::get, "/drinks", who.token).result(), http::status::ok);
    EXPECT_EQ(post(form, who).result(), created) << role;
    EXPECT_EQ(service_.call(http::verb::put, "/drinks/" + id, who.token, form).result(), expected)
        << role;
    EXPECT_EQ(service_
                  .call(http::verb::put, "/drinks/" + id + "/barcode", who.token,
                        {{"barcode", "BR1234569"}})
                  .result(),
              expected)
        << role;
  }
  const std::string doomed = add("Doomed")["id"];
  for (const std::string role : {"bartender", "server"}) {
    const Account who = service_.add_user(admin_.business_id, role);
    EXPECT_EQ(service_.call(http::verb::delete_, "/drinks/" + doomed, who.token).result(),
              http::status::forbidden)
        << role;
  }
  // Three remain: the first Lager, the one the supervisor's post added under the same name, and
  // Doomed, which neither role could delete.
  EXPECT_EQ(list().size(), 3u);
}

// An edit without a stock field leaves the 10 in place, so renaming a drink can't wipe its count;
// sending 7 replaces it.
TEST_F(Drinks, EditingKeepsTheStockUnlessItIsSent) {
  const std::string id = add("Lager", {{"stock", 10}, {"barcode", "5000112637722"}})["id"];
  const auto renamed = json_of(service_.call(http::verb::put, "/drinks/" + id, admin_.token,
                                             {{"name", "Lager 500ml"}, {"price", 3.5}}));
  EXPECT_EQ(renamed["name"], "Lager 500ml");
  EXPECT_EQ(renamed["price"], 3.5);
  EXPECT_EQ(renamed["stock"], 10);
  const auto restocked = json_of(service_.call(http::verb::put, "/drinks/" + id, admin_.token,
                                               {{"name", "Lager"}, {"price", 3.5}, {"stock", 7}}));
  EXPECT_EQ(restocked["stock"], 7);
  const auto coded = json_of(service_.call(http::verb::put, "/drinks/" + id + "/barcode",
                                           admin_.token, {{"barcode", "BR0000008"}}));
  EXPECT_EQ(coded["barcode"], "BR0000008");
}

TEST_F(Drinks, BadFieldsAreRefusedNamingTheField) {
  // Each reason is matched as a part of the message. Where it is just "Field price" or the like,
  // the test fixes which field is named and leaves the rest of the wording free. The barcode case
  // sends digits as a number, which is refused because a barcode is text.
  const std::vector<std::pair<nlohmann::json, std::string>> cases{
      {{{"price", 1}}, "Field name is required"},
      {{{"name", "Lager"}}, "Field price is required"},
      {{{"name", "Lager"}, {"price", "2.50"}}, "Field price must be a number"},
      {{{"name", "Lager"}, {"price", -1}}, "Field price"},
      {{{"name", "Lager"}, {"price", 1}, {"stock", -1}}, "Field stock"},
      {{{"name", "Lager"}, {"price", 1}, {"stock", 1.5}}, "Field stock must be a whole number"},
      {{{"name", "Lager"}, {"price", 1}, {"barcode", 5000112637722}}, "Field barcode"},
      {{{"name", "Lager"}, {"price", 1}, {"warehouse_id", "a b"}}, "Field warehouse_id"},
      {{{"name", "Lager"}, {"price", 1}, {"id", "a/b"}}, "Field id"},
  };
  for (const auto& [body, reason] : cases) {
    const Response response = post(body, admin_);
    EXPECT_EQ(response.result(), http::status::bad_request) << body.dump();
    EXPECT_NE(message_of(response).find(reason), std::string::npos) << message_of(response);
  }
  EXPECT_EQ(list().size(), 0u);
}

TEST_F(Drinks, AWarehouseLinkNamesAnItemOfTheBusiness) {
  // Creates a warehouse item in the business of the given account and returns its id.
  const auto item_of = [&](const Account& who) {
    return json_of(service_.call(http::verb::post, "/warehouse", who.token,
                                 {{"name", "Lager crate"}, {"unit", "crate"}}))["id"]
        .get<std::string>();
  };
  const Account other = service_.add_business("Other Bar");
  // Another business's item and an unknown id get the same message, so the answer doesn't reveal
  // that the first one exists.
  for (const std::string& foreign : {item_of(other), std::string("no-such-item")}) {
    const Response refused =
        post({{"name", "Lager"}, {"price", 2}, {"warehouse_id", foreign}}, admin_);
    EXPECT_EQ(refused.result(), http::status::bad_request) << foreign;
    EXPECT_EQ(message_of(refused),
              "Field warehouse_id must name a warehouse item of this business");
  }
  const std::string own = item_of(admin_);
  EXPECT_EQ(add("Lager", {{"warehouse_id", own}})["warehouse_id"], own);
  EXPECT_EQ(list().size(), 1u);
}

TEST_F(Drinks, ADrinkThatOrdersReferToIsKept) {
  const std::string sold = add("Castle Lager")["id"];
  const std::string unsold = add("Cider")["id"];
  // Writes the order straight into the table, so the test needs no sale through the service. What
  // matters is that its drink_id names the sold drink; the Cider, which no order names, can still
  // be deleted below.
  service_.execute(
      "INSERT INTO orders (business_id, id, tab_id, walk_in, drink_id, drink_name, quantity, "
      "unit_price_cents, payment_method, bar_id, created_by, created_by_name, created_at) "
      "VALUES ('" +
      admin_.business_id + "', 'order-1', 'walk-in-1', 1, '" + sold +
      "', 'Castle Lager', 2, 250, 'cash', NULL, '" + admin_.id +
      "', 'Admin', '2026-03-01T18:00:00.000Z')");
  const Response refused = service_.call(http::verb::delete_, "/drinks/" + sold, admin_.token);
  EXPECT_EQ(refused.result(), http::status::conflict);
  EXPECT_EQ(message_of(refused), "Cannot delete Castle Lager: orders refer to it");
  EXPECT_EQ(service_.call(http::verb::delete_, "/drinks/" + unsold, admin_.token).result(),
            http::status::ok);
  EXPECT_EQ(names(list()), std::vector<std::string>{"Castle Lager"});
}

// One stock change and its outcome; a refused change must leave the 10 as it was.
struct StockCase {
  std::string role;
  nlohmann::json body;
  http::status status;
  int stock_after;  // from 10
};

TEST_F(Drinks, StockIsSetByManagersAndLoweredBySales) {
  // Without expected_stock the number sent becomes the stock. With it, the difference is applied
  // to the current stock: 4 against 6 is two fewer, so 10 becomes 8, and 16 against 6 is ten more,
  // giving 20. The result stops at zero: 0 against 30 would take 30 from 10. Bartenders and
  // servers must send expected_stock and a lower stock; an equal or higher one is forbidden.
  const std::vector<StockCase> cases{
      {"admin", {{"stock", 25}}, http::status::ok, 25},
      {"supervisor", {{"stock", 0}}, http::status::ok, 0},
      // The till computed from a copy that showed 6: it sold 2.
      {"admin", {{"stock", 4}, {"expected_stock", 6}}, http::status::ok, 8},
      {"supervisor", {{"stock", 16}, {"expected_stock", 6}}, http::status::ok, 20},
      {"bartender", {{"stock", 4}, {"expected_stock", 6}}, http::status::ok, 8},
      {"server", {{"stock", 9}, {"expected_stock", 10}}, http::status::ok, 9},
      {"bartender", {{"stock", 0}, {"expected_stock", 30}}, http::status::ok, 0},
      {"bartender", {{"stock", 5}}, http::status::forbidden, 10},
      {"server", {{"stock", 12}, {"expected_stock", 10}}, http::status::forbidden, 10},
      {"bartender", {{"stock", 10}, {"expected_stock", 10}}, http::status::forbidden, 10},
      {"admin", {{"stock", -1}}, http::status::bad_request, 10},
      {"admin", {{"stock", 2.5}}, http::status::bad_request, 10},
      {"admin", {{"stock", "5"}}, http::status::bad_request, 10},
      {"admin", {{"stock", 5}, {"expected_stock", -1}}, http::status::bad_request, 10},
      {"bartender", {{"expected_stock", 10}}, http::status::bad_request, 10},
  };
  std::map<std::string, Account> accounts{{"admin", admin_}};
  for (const char* role : {"supervisor", "bartender", "server"}) {
    accounts[role] = service_.add_user(admin_.business_id, role);
  }
  for (const auto& change : cases) {
    // A new drink for every case, so that no case starts from the stock another one left.
    const std::string id = add("Lager", {{"stock", 10}})["id"];
    const Response response = put_stock(id, change.body, accounts.at(change.role));
    const std::string label = change.role + " " + change.body.dump() + ": " + response.body();
    EXPECT_EQ(response.result(), change.status) << label;
    if (response.result() == http::status::ok) {
      EXPECT_EQ(json_of(response)["id"], id) << label;
    } else {
      EXPECT_FALSE(message_of(response).empty()) << label;
    }
    const auto drinks = list();
    // The drink just added is the last in the list, since add() moves the clock on after each one.
    EXPECT_EQ(drinks.back()["stock"], change.stock_after) << label;
  }
}

// Twenty tills each report one sale from a list that showed 50. Applied as differences, they bring
// the stock to 50 - 20 = 30. Storing the number sent would leave 49, and two updates that read the
// same stock before writing would lose a sale and end above 30.
TEST_F(Drinks, ConcurrentSalesFromOneStaleListAllCount) {
  const std::string id = add("Lager", {{"stock", 50}})["id"];
  const Account bartender = service_.add_user(admin_.business_id, "bartender");
  // Sized before the threads start and never resized: each thread writes its own element through a
  // reference, so no lock is needed.
  std::vector<http::status> answers(20);
  std::vector<std::thread> tills;
  for (auto& answer : answers) {
    tills.emplace_back([&] {
      answer = put_stock(id, {{"stock", 49}, {"expected_stock", 50}}, bartender).result();
    });
  }
  // Joining first makes every answer complete before it is read.
  for (auto& till : tills) till.join();
  for (const auto answer : answers) EXPECT_EQ(answer, http::status::ok);
  EXPECT_EQ(list()[0]["stock"], 30);
}

}  // namespace
}  // namespace tapro
