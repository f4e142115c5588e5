// The store room: exact decimal stock movements, transfers that make or top
// up a bar's drink, refusals that leave everything as it was, the history,
// and who may use it.
#include <gtest/gtest.h>

#include <map>

#include "support/test_service.h"

namespace tapro {
namespace {

using testing::Account;
using testing::json_of;
using testing::message_of;
using testing::TestService;

// Gives each test its own service with one business. The helpers act as its admin unless they take
// an account, and those that return a Response leave the status for the test to judge.
class Warehouse : public ::testing::Test {
 protected:
  Warehouse() : admin_(service_.add_business("Blue Lagoon")) {}

  // Returns the item as the service answered it, with its id and defaults filled in. The status is
  // checked with EXPECT because GoogleTest's ASSERT macros need a function that returns void.
  nlohmann::json add_item(nlohmann::json fields) {
    const Response response = service_.call(http::verb::post, "/warehouse", admin_.token, fields);
    EXPECT_EQ(response.result(), http::status::created) << response.body();
    service_.advance_clock(std::chrono::seconds(1));  // lists are in creation order
    return json_of(response);
  }
  // Hands back the raw response, since many tests expect a refusal here.
  Response transfer(nlohmann::json body, const Account& who) {
    return service_.call(http::verb::post, "/warehouse/transfer", who.token, body);
  }
  Response transfer(nlohmann::json body) { return transfer(std::move(body), admin_); }
  nlohmann::json items() {
    return json_of(service_.call(http::verb::get, "/warehouse", admin_.token));
  }
  nlohmann::json history() {
    return json_of(service_.call(http::verb::get, "/warehouse/transfers", admin_.token));
  }
  // The query is appended as it stands, so the caller writes the leading question mark.
  nlohmann::json drinks(const std::string& query = "") {
    return json_of(service_.call(http::verb::get, "/drinks" + query, admin_.token));
  }
  // Takes the account so that a test can also make a bar in another business.
  std::string new_bar(const Account& who) {
    return json_of(service_.call(http::verb::post, "/bars", who.token, {{"name", "Patio"}}))["id"];
  }
  // The item most tests start from, and their numbers follow from it: 24 in stock, a cost of 1.1
  // and no selling price. Its name and unit also appear in the message about too little stock.
  nlohmann::json lager() {
    return add_item({{"name", "Castle Lager"},
                     {"category", "Beer"},
                     {"unit", "bottles"},
                     {"current_stock", 24},
                     {"cost_per_unit", 1.1},
                     {"icon", "🍺"}});
  }

  // Must stay declared before admin_: members are initialised in the order of their declaration,
  // and the constructor calls service_ to make the admin.
  TestService service_;
  Account admin_;
};

// Creates one item with only a name and one with every detail, then edits the second with a form
// that leaves members out.
TEST_F(Warehouse, AnItemKeepsItsFieldsAndLeftOutOnesTakeDefaults) {
  const auto bare = add_item({{"name", "Ice"}});
  EXPECT_EQ(bare["icon"], "📦");
  // Numbers that are left out become 0, while the text members below become null and not an empty
  // string.
  for (const char* field : {"current_stock", "min_stock_level", "cost_per_unit", "selling_price"}) {
    EXPECT_EQ(bare[field], 0) << field;
  }
  for (const char* field : {"category", "unit", "supplier"}) {
    EXPECT_TRUE(bare[field].is_null()) << field;
  }
  // The id chosen by the client is kept. The fractions must come back equal to what was sent,
  // without any tolerance.
  const auto full = add_item({{"id", "wh-9"},
                              {"name", "Gin"},
                              {"category", ""},
                              {"unit", "cases"},
                              {"current_stock", 2.5},
                              {"min_stock_level", 0.75},
                              {"cost_per_unit", 12.34},
                              {"selling_price", 30},
                              {"supplier", "Malawi Distillers"}});
  EXPECT_EQ(full["id"], "wh-9");
  EXPECT_EQ(full["category"], "") << "an imported empty category stays empty";
  EXPECT_EQ(full["current_stock"], 2.5);
  EXPECT_EQ(full["min_stock_level"], 0.75);
  EXPECT_EQ(full["cost_per_unit"], 12.34);
  // Each listed item equals the answer its creation gave, member by member. The order is certain
  // because add_item moves the clock after each one.
  EXPECT_EQ(items(), nlohmann::json::array({bare, full}));
  EXPECT_EQ(service_.call(http::verb::post, "/warehouse", admin_.token, full).result(),
            http::status::conflict)
      << "a used id";

  // An edit replaces the item's details: the supplier is missing from this form and so is cleared
  // to null. The stock is the exception and keeps its 2.5.
  const auto edited = json_of(service_.call(http::verb::put, "/warehouse/wh-9", admin_.token,
                                            {{"name", "Gin"}, {"min_stock_level", 1}}));
  EXPECT_EQ(edited["current_stock"], 2.5) << "a form without the stock leaves it";
  EXPECT_EQ(edited["min_stock_level"], 1);
  EXPECT_TRUE(edited["supplier"].is_null());
}

// Runs all three kinds of movement on one item, each starting from the stock the last one left,
// and compares decimals for equality so that a rounding remainder would fail.
TEST_F(Warehouse, MovementsAddSetAndTakeExactDecimals) {
  const std::string id = add_item({{"name", "Kegs"}, {"current_stock", 2.5}})["id"];
  // Each row holds the kind, the quantity and the stock afterwards. From 2.5, the restocks add up
  // to 3.75 and 3.85; the adjustment sets the stock to 4.2 instead of adding to it; the transfer
  // takes 2 and leaves 2.2.
  const std::vector<std::tuple<std::string, double, double>> steps{
      {"restock", 1.25, 3.75},
      {"restock", 0.1, 3.85},
      {"adjustment", 4.2, 4.2},
      {"transfer_to_bar", 2, 2.2},
  };
  for (const auto& [type, quantity, stock_after] : steps) {
    const Response response =
        transfer({{"warehouse_item_id", id}, {"quantity", quantity}, {"transfer_type", type}});
    // Stops at the first failure, as the later rows count on the stock of the earlier ones.
    ASSERT_EQ(response.result(), http::status::created) << response.body();
    EXPECT_EQ(json_of(response)["item"]["current_stock"], stock_after) << type;
    EXPECT_EQ(json_of(response)["transfer"]["quantity"], quantity) << type;
    EXPECT_FALSE(message_of(response).empty());
  }
  // The stored stock has to agree with the last answer, and below, each of the four movements has
  // its own row in the history.
  EXPECT_EQ(items()[0]["current_stock"], 2.2);
  EXPECT_EQ(history().size(), 4u);
}

// Moves the same item three times to one bar: with a new drink, onto that drink, and without
// naming a drink.
TEST_F(Warehouse, ATransferToABarMakesALinkedDrinkThatLaterTransfersTopUp) {
  const std::string patio = new_bar(admin_);
  const std::string item = lager()["id"];
  // The id __new__ asks for a drink to be made, which takes its name, category and icon from the
  // item and points back to it through warehouse_id.
  const Response first = transfer({{"warehouse_item_id", item},
                                   {"quantity", 6},
                                   {"transfer_type", "transfer_to_bar"},
                                   {"bar_id", patio},
                                   {"drink_id", "__new__"}});
  ASSERT_EQ(first.result(), http::status::created) << first.body();
  const auto drink = json_of(first)["drink"];
  EXPECT_EQ(drink["name"], "Castle Lager");
  // With a cost of 1.1 this is 1.1 times 2.5, or 2.75.
  EXPECT_EQ(drink["price"], 2.75) << "2.5 times the cost when the item has no selling price";
  EXPECT_EQ(drink["stock"], 6);
  EXPECT_EQ(drink["category"], "Beer");
  EXPECT_EQ(drink["icon"], "🍺");
  EXPECT_EQ(drink["warehouse_id"], item);
  EXPECT_EQ(drink["bar_id"], patio);
  // The history row names the drink that was made in the same request, although the request could
  // not know its id.
  EXPECT_EQ(json_of(first)["transfer"]["drink_id"], drink["id"]);
  EXPECT_EQ(json_of(first)["transfer"]["bar_id"], patio);

  // Naming the drink adds to its stock, 6 and 4 making 10. The selling_price sent along has no
  // effect on it.
  const Response topped = transfer({{"warehouse_item_id", item},
                                    {"quantity", 4},
                                    {"transfer_type", "transfer_to_bar"},
                                    {"bar_id", patio},
                                    {"drink_id", drink["id"]},
                                    {"selling_price", 9}});
  ASSERT_EQ(topped.result(), http::status::created) << topped.body();
  EXPECT_EQ(json_of(topped)["drink"]["stock"], 10);
  EXPECT_EQ(json_of(topped)["drink"]["price"], 2.75) << "an existing drink keeps its price";
  // The top-up made no second drink on the Patio.
  EXPECT_EQ(drinks("?bar_id=" + patio).size(), 1u);

  // No drink is named here, so the selling price that was ignored for the existing drink applies,
  // and it replaces the price worked out from the cost.
  const Response priced = transfer({{"warehouse_item_id", item},
                                    {"quantity", 1},
                                    {"transfer_type", "transfer_to_bar"},
                                    {"bar_id", patio},
                                    {"selling_price", 3.5}});
  ASSERT_EQ(priced.result(), http::status::created) << priced.body();
  EXPECT_EQ(json_of(priced)["drink"]["price"], 3.5);
  // The three transfers took 6, 4 and 1 from 24, which leaves 13.
  EXPECT_EQ(items()[0]["current_stock"], 13);
}

// A drink moved to default_bar gets a null bar_id and is found again by the query that asks for
// main_.
TEST_F(Warehouse, TheDefaultBarIsTheMainCatalogue) {
  // The business has a real bar as well, so default_bar has to be told apart from it.
  new_bar(admin_);
  const std::string item = lager()["id"];
  const Response moved = transfer({{"warehouse_item_id", item},
                                   {"quantity", 2},
                                   {"transfer_type", "transfer_to_bar"},
                                   {"bar_id", "default_bar"}});
  ASSERT_EQ(moved.result(), http::status::created) << moved.body();
  EXPECT_TRUE(json_of(moved)["drink"]["bar_id"].is_null());
  const auto main = drinks("?bar_id=main_");
  ASSERT_EQ(main.size(), 1u);
  EXPECT_EQ(main[0]["stock"], 2);
}

// Asks for one bottle more than is left and compares items, drinks and history in full before and
// after.
TEST_F(Warehouse, NotEnoughStockChangesNothing) {
  const std::string item = lager()["id"];
  // Taking 21 of the 24 bottles leaves 3, the number in the expected message, and makes a drink
  // that can be topped up below.
  const std::string drink = json_of(transfer({{"warehouse_item_id", item},
                                              {"quantity", 21},
                                              {"transfer_type", "transfer_to_bar"},
                                              {"bar_id", "default_bar"}}))["drink"]["id"];
  // Taken after the transfer that succeeded, so the comparison covers the refused ones alone.
  const auto items_before = items();
  const auto drinks_before = drinks();
  const auto history_before = history();
  // Tries both paths, a top-up of the existing drink and a null drink_id. Neither may leave a
  // trace, whether as added stock or as a new drink.
  for (const auto& drink_id : {nlohmann::json(drink), nlohmann::json()}) {
    const Response refused = transfer({{"warehouse_item_id", item},
                                       {"quantity", 4},
                                       {"transfer_type", "transfer_to_bar"},
                                       {"bar_id", "default_bar"},
                                       {"drink_id", drink_id}});
    EXPECT_EQ(refused.result(), http::status::conflict);
    // The text is put together from the stock left, the unit and the name of the item.
    EXPECT_EQ(message_of(refused),
              "Only 3 bottles of Castle Lager are in the warehouse; move at most that much");
  }
  EXPECT_EQ(items(), items_before);
  EXPECT_EQ(drinks(), drinks_before);
  EXPECT_EQ(history(), history_before);
}

// Starts from a valid transfer and spoils it in one way per case, so each refusal has a single
// cause, which the message must name.
TEST_F(Warehouse, BadTransfersAreRefusedNamingTheFieldAndWriteNothing) {
  const std::string item = lager()["id"];
  const std::string patio = new_bar(admin_);
  // A real drink of this business that is not on the Patio, needed for the case where bar and
  // drink do not match. This transfer is also the one row the history holds at the end.
  const std::string main_drink =
      json_of(transfer({{"warehouse_item_id", item},
                        {"quantity", 1},
                        {"transfer_type", "transfer_to_bar"}}))["drink"]["id"];
  // A bar that exists but belongs to another business; its id must be refused like an unknown one.
  const std::string theirs = new_bar(service_.add_business("Other Bar"));
  const nlohmann::json to_bar{
      {"warehouse_item_id", item}, {"quantity", 2}, {"transfer_type", "transfer_to_bar"}};
  // Works on a copy of the valid body, so changes do not pile up from case to case. update()
  // overwrites members that are there and adds those that are not.
  const auto with = [&](nlohmann::json changes) {
    nlohmann::json body = to_bar;
    body.update(changes);
    return body;
  };
  // Unknown ids answer 400 here since they come in the body. A quantity of 1.5 is refused because
  // a bar's drink is counted in whole units, although a restock accepts fractions. The restock of
  // 1e12 is a valid number in itself; it is refused for the stock it would lead to.
  const std::vector<std::pair<nlohmann::json, std::string>> cases{
      {with({{"warehouse_item_id", "nope"}}), "Field warehouse_item_id"},
      {with({{"warehouse_item_id", nullptr}}), "Field warehouse_item_id is required"},
      {with({{"quantity", 0}}), "Field quantity must be more than 0"},
      {with({{"quantity", -2}}), "Field quantity"},
      {with({{"quantity", "2"}}), "Field quantity must be a number"},
      {with({{"quantity", 1.5}}), "Field quantity must be a whole number of units"},
      {with({{"transfer_type", "gift"}}), "Field transfer_type"},
      {with({{"bar_id", theirs}}), "Field bar_id"},
      {with({{"bar_id", patio}, {"drink_id", main_drink}}), "Field drink_id"},
      {with({{"drink_id", "missing"}}), "Field drink_id"},
      {with({{"notes", 4}}), "Field notes must be text"},
      {with({{"selling_price", -3}}), "Field selling_price"},
      {with({{"transfer_type", "restock"}, {"quantity", 1e12}}), "Field quantity would take"},
  };
  const auto items_before = items();
  const auto drinks_before = drinks();
  for (const auto& [body, reason] : cases) {
    const Response response = transfer(body);
    EXPECT_EQ(response.result(), http::status::bad_request) << body.dump();
    EXPECT_NE(message_of(response).find(reason), std::string::npos) << message_of(response);
  }
  EXPECT_EQ(items(), items_before);
  EXPECT_EQ(drinks(), drinks_before);
  // Still only the transfer from the setup.
  EXPECT_EQ(history().size(), 1u);
}

// Two movements by two people are followed by the deletion of their item; the history must still
// tell who moved what.
TEST_F(Warehouse, HistoryIsNewestFirstAndOutlivesItsItem) {
  const Account supervisor = service_.add_user(admin_.business_id, "supervisor");
  const std::string item = lager()["id"];
  // Made by a supervisor and the next one by the admin, so the two rows can be told apart by their
  // author.
  ASSERT_EQ(transfer({{"warehouse_item_id", item},
                      {"quantity", 3},
                      {"transfer_type", "transfer_to_bar"},
                      {"notes", "Friday"}},
                     supervisor)
                .result(),
            http::status::created);
  // Gives the movements different times, without which newest first would not be defined.
  service_.advance_clock(std::chrono::seconds(1));
  ASSERT_EQ(
      transfer({{"warehouse_item_id", item}, {"quantity", 30}, {"transfer_type", "adjustment"}})
          .result(),
      http::status::created);
  // Deleted before anything is read, so all checks below concern what remains without the item.
  ASSERT_EQ(service_.call(http::verb::delete_, "/warehouse/" + item, admin_.token).result(),
            http::status::ok);

  const auto moves = history();
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0]["transfer_type"], "adjustment");
  EXPECT_EQ(moves[0]["created_by"], admin_.id);
  EXPECT_EQ(moves[0]["created_by_name"], "Name of " + admin_.username);
  EXPECT_TRUE(moves[0]["notes"].is_null());
  EXPECT_EQ(moves[1]["transfer_type"], "transfer_to_bar");
  EXPECT_EQ(moves[1]["quantity"], 3);
  EXPECT_EQ(moves[1]["notes"], "Friday");
  EXPECT_EQ(moves[1]["created_by_name"], "Name of " + supervisor.username);
  // The name can still be shown although the item it belonged to is gone, and the rows keep the
  // old id as well.
  for (const auto& move : moves) {
    EXPECT_EQ(move["item_name"], "Castle Lager");
    EXPECT_EQ(move["warehouse_item_id"], item);
  }
  const auto stocked = drinks();
  ASSERT_EQ(stocked.size(), 1u) << "the drink stays on sale";
  // The drink survives but its link is cleared, so it does not point to an item that no longer
  // exists.
  EXPECT_TRUE(stocked[0]["warehouse_id"].is_null());
  EXPECT_EQ(items().size(), 0u);
}

// Mixes good and bad entries in one import: a bad one is refused by itself and the others are
// still applied.
TEST_F(Warehouse, AnImportCreatesAndUpdatesInOneRequestRefusingBadEntriesAlone) {
  const std::string lager_id = lager()["id"];
  // In order: a new id creates; the lager's id updates; an empty name and an id with a space and
  // an exclamation mark are refused; an entry without an id creates; the last one finds the id
  // made by the first and updates it. That gives two of each result.
  const nlohmann::json entries = nlohmann::json::array({
      {{"id", "imp-1"}, {"name", "Gin"}, {"current_stock", 2.5}},
      {{"id", lager_id}, {"name", "Castle Lager"}, {"unit", "crates"}, {"current_stock", 30}},
      {{"id", "imp-3"}, {"name", ""}},
      {{"id", "bad id!"}, {"name", "Rum"}},
      {{"name", "Vodka"}, {"cost_per_unit", 4}},
      {{"id", "imp-1"}, {"name", "Gin"}, {"current_stock", 3}, {"supplier", "Malawi, \"MD\""}},
  });
  const testing::Headers key{{"Idempotency-Key", "import-7"}};
  const Response first =
      service_.call(http::verb::post, "/warehouse/import", admin_.token, {{"items", entries}}, key);
  ASSERT_EQ(first.result(), http::status::ok) << first.body();
  const auto answer = json_of(first);
  EXPECT_EQ(answer["created"], 2);
  EXPECT_EQ(answer["updated"], 2) << "a known id updates, also one made earlier in the import";
  EXPECT_EQ(answer["refused"], 2);
  // There is one result per entry, in the order sent, so a client can match a refusal to its entry
  // by position.
  const std::vector<std::string> statuses{"created", "updated", "refused",
                                          "refused", "created", "updated"};
  ASSERT_EQ(answer["results"].size(), statuses.size());
  for (std::size_t index = 0; index < statuses.size(); ++index) {
    EXPECT_EQ(answer["results"][index]["status"], statuses[index]) << index;
  }
  EXPECT_EQ(answer["results"][2]["message"], "Field name must not be empty");
  EXPECT_NE(answer["results"][3]["message"].get<std::string>().find("Field id"), std::string::npos);

  // The same import sent again under its key (its answer lost) applies once.
  const Response again =
      service_.call(http::verb::post, "/warehouse/import", admin_.token, {{"items", entries}}, key);
  // Applied a second time, the first entry would be an update and Vodka would be created anew, so
  // the counts would differ. An equal answer shows that the first one was given back.
  EXPECT_EQ(json_of(again), answer);
  // Keyed by name because the entry for Vodka was sent without an id.
  std::map<std::string, nlohmann::json> stored;
  for (const auto& item : items()) stored[item["name"]] = item;
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored["Castle Lager"]["unit"], "crates");
  EXPECT_EQ(stored["Castle Lager"]["current_stock"], 30);
  // The last entry's 3 replaced the 2.5 of the first, so entries take effect in their order.
  EXPECT_EQ(stored["Gin"]["current_stock"], 3);
  EXPECT_EQ(stored["Gin"]["supplier"], "Malawi, \"MD\"");
  EXPECT_EQ(stored["Vodka"]["cost_per_unit"], 4);
}

// Unlike a single bad entry, a body of the wrong form is refused altogether with 400.
TEST_F(Warehouse, AnImportThatIsNotAListOfItemsIsRefusedWhole) {
  // The four bodies are an empty list, a text in place of the list, a list of numbers and an
  // object without the member.
  for (const nlohmann::json& body :
       {nlohmann::json{{"items", nlohmann::json::array()}}, nlohmann::json{{"items", "Gin"}},
        nlohmann::json{{"items", {1, 2}}}, nlohmann::json::object()}) {
    const Response response =
        service_.call(http::verb::post, "/warehouse/import", admin_.token, body);
    EXPECT_EQ(response.result(), http::status::bad_request) << body;
  }
  nlohmann::json items_list = nlohmann::json::array();
  // Each entry would be accepted on its own; 1001 of them in one request are too many.
  for (int index = 0; index < 1001; ++index) items_list.push_back({{"name", "Ice"}});
  EXPECT_EQ(
      service_.call(http::verb::post, "/warehouse/import", admin_.token, {{"items", items_list}})
          .result(),
      http::status::bad_request);
  // The long list was not applied in part either: not even its first entries were stored.
  EXPECT_TRUE(items().empty());
}

// Sends the same requests as each lower role. A supervisor may use them all; a bartender and a
// server are refused each time.
TEST_F(Warehouse, OnlyManagersMayUseIt) {
  const std::string item = lager()["id"];
  // A restock needs neither a bar nor a drink, so the item is all it depends on.
  const nlohmann::json restock{
      {"warehouse_item_id", item}, {"quantity", 1}, {"transfer_type", "restock"}};
  // Deletion is not in this table because the edit and the restock need the item to be there; it
  // follows on its own after each round.
  const std::vector<std::tuple<http::verb, std::string, nlohmann::json>> endpoints{
      {http::verb::get, "/warehouse", nullptr},
      {http::verb::post, "/warehouse", {{"name", "Ice"}}},
      {http::verb::put, "/warehouse/" + item, {{"name", "Castle Lager"}}},
      {http::verb::get, "/warehouse/transfers", nullptr},
      {http::verb::post, "/warehouse/transfer", restock},
      {http::verb::post, "/warehouse/import", {{"items", {{{"name", "Ice"}}}}}},
  };
  // The supervisor must come first, while the item exists. That round ends by deleting it, yet the
  // other roles still get 403 and not 404 for its id, so the role is checked before the item is
  // looked up.
  for (const std::string role : {"supervisor", "bartender", "server"}) {
    const Account who = service_.add_user(admin_.business_id, role);
    for (const auto& [method, target, body] : endpoints) {
      const Response response = service_.call(method, target, who.token, body);
      if (role == "supervisor") {
        // Whole-number division keeps the first digit, so 200 for a read and 201 for a creation
        // both count as success.
        EXPECT_EQ(response.result_int() / 100, 2) << role << " " << target << response.body();
      } else {
        EXPECT_EQ(response.result(), http::status::forbidden) << role << " " << target;
      }
    }
    EXPECT_EQ(service_.call(http::verb::delete_, "/warehouse/" + item, who.token).result(),
              role == "supervisor" ? http::status::ok : http::status::forbidden);
  }
}

}  // namespace
}  // namespace tapro
