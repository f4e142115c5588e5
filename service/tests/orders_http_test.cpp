// Orders over HTTP: pricing and totals, stock, the owner-only setting, the
// supervisor approval of removals, repeated writes, walk-in sale lines and
// the price overrides of walk-in lines.
#include <gtest/gtest.h>

#include "support/counter_fixture.h"

namespace tapro {
namespace {

using testing::Account;
using testing::Headers;
using testing::json_of;
using testing::message_of;

// Each test starts with one open tab for Ann. Requests go through the base fixture's helpers or
// through sell(), and tests then read totals, stock and row counts back to see what a request
// really changed.
class Orders : public testing::CounterFixture {
 protected:
  // admin_ opens the tab, which makes admin_ its opener in the owner-only test.
  Orders() : tab_(opened_tab(admin_, seed_customer("Ann"))) {}

  // at(0) throws on an empty list, so a missing tab fails the test instead of reading as a null
  // total.
  nlohmann::json listed_tab() { return tabs(admin_).at(0); }

  // The smallest body the tests sell with: no price, bar or payment method, so the service's own
  // choices apply unless a test adds a field. The tab_id matches no opened tab.
  static nlohmann::json walk_in(const std::string& drink_id, int quantity = 1) {
    return {{"drink_id", drink_id}, {"quantity", quantity}, {"tab_id", "walk-in-1"}};
  }
  // Posts the body unchanged as the given account, which lets tests send missing or bad fields and
  // vary who is selling.
  Response sell(const Account& who, const nlohmann::json& body, const Headers& headers = {}) {
    return service_.call(http::verb::post, "/orders", who.token, body, headers);
  }
  nlohmann::json takings() {
    return json_of(service_.call(http::verb::get, "/reports/takings", admin_.token));
  }
  // The end of day of the day `order` was sold on.
  nlohmann::json end_of_day(const nlohmann::json& order) {
    // The first ten characters of the timestamp are its date. Taking the day from the order, not
    // from the clock, keeps the report right when a test runs across midnight.
    const std::string date = order["created_at"].get<std::string>().substr(0, 10);
    return json_of(
        service_.call(http::verb::get, "/reports/end-of-day?date=" + date, admin_.token));
  }

  std::string tab_;
};

TEST_F(Orders, EachAddIsALinePricedFromTheDrinkAndTotalsAreExact) {
  const std::string mint = seed_drink("Mint", 10, 20);
  // Three lines of 10 cents. Added as doubles, 0.1 + 0.1 + 0.1 gives 0.30000000000000004, so the
  // exact match with 0.3 below fails if totals are summed in floating point.
  for (int i = 0; i < 3; ++i) added_order(admin_, tab_, mint);
  EXPECT_EQ(listed_tab()["tab"]["total_amount"], 0.3);
  EXPECT_EQ(listed_tab()["unpaid_balance"], 0.3);

  // Changes the price behind the service's back after three lines are on the tab; the next add
  // must take 1.25 while those lines stay at 0.10.
  service_.execute("UPDATE drinks SET price_cents = 125 WHERE id = '" + mint + "'");
  const Response two = add(admin_, tab_, mint, 2);
  ASSERT_EQ(two.result(), http::status::created) << two.body();
  EXPECT_EQ(message_of(two), "Added Mint");
  // 0.30 from the first three lines plus 2 x 1.25.
  EXPECT_EQ(json_of(two)["tab"]["total_amount"], 2.8);
  const auto order = json_of(two)["order"];
  EXPECT_EQ(order["quantity"], 2);
  EXPECT_EQ(order["unit_price"], 1.25);
  EXPECT_EQ(order["tab_id"], tab_);
  EXPECT_EQ(order["drink_name"], "Mint");
  // A line on a tab has no payment method of its own, unlike a walk-in line, which is paid as it
  // is sold.
  EXPECT_EQ(order["payment_method"], nullptr);
  EXPECT_EQ(order["created_by"], admin_.id);

  const auto details = tab_orders(admin_, tab_);
  EXPECT_EQ(details["customer_name"], "Ann");
  // Three single adds and one add of two make four lines: quantity does not split a line.
  ASSERT_EQ(details["orders"].size(), 4u);
  EXPECT_EQ(details["orders"][0]["order"]["unit_price"], 0.1) << "earlier lines keep their price";
  EXPECT_EQ(details["orders"][3]["order"]["id"], order["id"]) << "oldest first";
  EXPECT_EQ(details["orders"][3]["drink_name"], "Mint");
  // 20 - 3 - 2 = 15, so stock falls by quantity and not by line.
  EXPECT_EQ(stock_of(mint), 15);
}

TEST_F(Orders, StockNeverGoesBelowZero) {
  const std::string lager = seed_drink("Lager", 250, 2);
  // Asks for three with two in stock. The add is refused whole: the checks below find no partly
  // filled line, no charge and no stock taken.
  const Response too_many = add(admin_, tab_, lager, 3);
  EXPECT_EQ(too_many.result(), http::status::conflict);
  EXPECT_EQ(message_of(too_many), "Not enough Lager in stock: 2 left");
  EXPECT_EQ(stock_of(lager), 2);
  EXPECT_EQ(listed_tab()["tab"]["total_amount"], 0);
  EXPECT_EQ(count_rows("orders"), 0);

  // Taking exactly what is left is allowed and brings stock to 0; the next single add is the one
  // refused.
  ASSERT_EQ(add(admin_, tab_, lager, 2).result(), http::status::created);
  EXPECT_EQ(message_of(add(admin_, tab_, lager)), "Not enough Lager in stock: 0 left");
  EXPECT_EQ(stock_of(lager), 0);
}

TEST_F(Orders, OwnerOnlyTabsTakeItemsFromTheirOpenerAlone) {
  const std::string lager = seed_drink("Lager", 250, 10);
  const Account bartender = service_.add_user(admin_.business_id, "bartender");
  // The bartender's own tab, opened so that the same person has one tab the setting allows and one
  // it refuses.
  const std::string own_tab = opened_tab(bartender, seed_customer("Ben"));

  save_setting("tab_add_permission", "owner_only");
  const Response refused = add(bartender, tab_, lager);
  EXPECT_EQ(refused.result(), http::status::forbidden);
  EXPECT_NE(message_of(refused).find("who opened this tab"), std::string::npos);
  // The refusal must come before any stock or money moves.
  EXPECT_EQ(stock_of(lager), 10);
  EXPECT_EQ(listed_tab()["tab"]["total_amount"], 0);
  EXPECT_EQ(add(bartender, own_tab, lager).result(), http::status::created);

  // The bartender, tab and drink are the same as in the refused add, so only the setting explains
  // the different answer. It applies to the very next request.
  save_setting("tab_add_permission", "anyone");
  EXPECT_EQ(add(bartender, tab_, lager).result(), http::status::created);
}

TEST_F(Orders, FloorStaffRemovalsNeedASupervisorApprovalUsedOnce) {
  const std::string lager = seed_drink("Lager", 250, 10);
  std::vector<std::string> orders;
  // One line for each removal to come: [0] with an approval, [1] by the admin, [2] by the
  // supervisor, [3] by the bartender with the approval the supervisor did not use.
  for (int i = 0; i < 4; ++i) orders.push_back(added_order(admin_, tab_, lager));
  const Account bartender = service_.add_user(admin_.business_id, "bartender");
  const Account supervisor = service_.add_user(admin_.business_id, "supervisor");
  // The password must be saved before approval() is called, since that call verifies against it.
  save_setting("supervisorPassword", "Sup3r-Secret!");
  save_setting("supervisorPasswordRequired", "true");
  // Each call verifies the password as the bartender and wraps the token it gets in the header
  // that remove() sends, so two calls give two separate approvals.
  const auto approval = [&] {
    const Response verified = service_.call(http::verb::post, "/settings/supervisorPassword/verify",
                                            bartender.token, {{"password", "Sup3r-Secret!"}});
    return Headers{{"X-Supervisor-Approval", json_of(verified)["approval_token"]}};
  };

  // No header and an invented token get the same status and message.
  for (const Headers& refused_with : {Headers{}, Headers{{"X-Supervisor-Approval", "made-up"}}}) {
    const Response refused = remove(bartender, tab_, orders[0], refused_with);
    EXPECT_EQ(refused.result(), http::status::forbidden);
    EXPECT_EQ(message_of(refused), "Supervisor approval required");
  }
  // 10 - 4 sold: the refused removals gave nothing back.
  EXPECT_EQ(stock_of(lager), 6);

  const Headers approved = approval();
  const Response removed = remove(bartender, tab_, orders[0], approved);
  ASSERT_EQ(removed.result(), http::status::ok) << removed.body();
  EXPECT_EQ(message_of(removed), "Item removed");
  // Four lines at 2.50 make 10.00; one removed leaves 7.50.
  EXPECT_EQ(json_of(removed)["tab"]["total_amount"], 7.5);
  // Sends the same header for a different line, so the refusal is about the spent approval and not
  // about a missing line.
  EXPECT_EQ(remove(bartender, tab_, orders[1], approved).result(), http::status::forbidden)
      << "an approval is used up by the removal it approved";

  const Headers unused = approval();
  EXPECT_EQ(remove(admin_, tab_, orders[1]).result(), http::status::ok);
  // The supervisor sends a valid approval without needing it. The bartender's removal below
  // succeeds with the same header, which proves it was not spent here.
  EXPECT_EQ(remove(supervisor, tab_, orders[2], unused).result(), http::status::ok);
  EXPECT_EQ(remove(bartender, tab_, orders[3], unused).result(), http::status::ok)
      << "managers remove without using up an approval";

  // With the four lines gone, stock is back at its starting 10 and the tab owes nothing.
  EXPECT_EQ(stock_of(lager), 10);
  EXPECT_EQ(listed_tab()["tab"]["total_amount"], 0);
}

TEST_F(Orders, ARemovalGivesTheStockBackEvenAfterTheDrinkIsGone) {
  const std::string lager = seed_drink("Lager", 250, 10);
  const std::string stout = seed_drink("Stout", 300, 10);
  // Three lagers in one line, so a removal that gave back one per line would leave stock at 8, not
  // 10.
  const Response three = add(admin_, tab_, lager, 3);
  const std::string lagers = json_of(three)["order"]["id"];
  const std::string stouts = added_order(admin_, tab_, stout);

  ASSERT_EQ(remove(admin_, tab_, lagers).result(), http::status::ok);
  EXPECT_EQ(stock_of(lager), 10);
  // The second removal finds no line, so the same three cannot be returned to stock twice.
  EXPECT_EQ(remove(admin_, tab_, lagers).result(), http::status::not_found);

  // Deletes the drink while its line is still on the tab. The removal must then work without a
  // drink row to restock, and must still take the line's 3.00 off the total.
  service_.execute("DELETE FROM drinks WHERE id = '" + stout + "'");
  const Response removed = remove(admin_, tab_, stouts);
  ASSERT_EQ(removed.result(), http::status::ok) << removed.body();
  EXPECT_EQ(json_of(removed)["tab"]["total_amount"], 0);
  EXPECT_EQ(tab_orders(admin_, tab_)["orders"].size(), 0u);
}

TEST_F(Orders, AnAddRepeatedWithItsIdempotencyKeyIsAppliedOnce) {
  const std::string lager = seed_drink("Lager", 250, 10);
  // The same key and the same body are sent twice, as a client does when it cannot tell whether
  // its first request arrived.
  const Headers key{{"Idempotency-Key", "queued-order-1"}};
  const Response first = add(admin_, tab_, lager, 1, key);
  const Response again = add(admin_, tab_, lager, 1, key);
  ASSERT_EQ(first.result(), http::status::created);
  EXPECT_EQ(again.result(), http::status::created);
  // The body holds the order's id, so equal bodies mean the repeat was answered with the first
  // order and not with a new one. The counts below confirm one row, one drink off stock and one
  // charge of 2.50.
  EXPECT_EQ(again.body(), first.body());
  EXPECT_EQ(count_rows("orders"), 1);
  EXPECT_EQ(stock_of(lager), 9);
  EXPECT_EQ(listed_tab()["tab"]["total_amount"], 2.5);
}

TEST_F(Orders, AWalkInLineRecordsTheSaleAndLeavesStockToTheClient) {
  const std::string lager = seed_drink("Lager", 250, 10);
  const Response sold = sell(admin_, {{"drink_id", lager},
                                      {"quantity", 2},
                                      {"tab_id", "walk-in-1718000000000"},
                                      {"payment_method", "card"}});
  ASSERT_EQ(sold.result(), http::status::created) << sold.body();
  const auto order = json_of(sold)["order"];
  EXPECT_EQ(order["tab_id"], "walk-in-1718000000000");
  EXPECT_EQ(order["payment_method"], "card");
  // Two were sold yet stock is still 10: for walk-in lines the service leaves the count to the
  // client.
  EXPECT_EQ(stock_of(lager), 10);

  const Response plain = sell(admin_, walk_in(lager));
  ASSERT_EQ(plain.result(), http::status::created) << plain.body();
  // walk_in() names no payment method, and the line is recorded as cash.
  EXPECT_EQ(json_of(plain)["order"]["payment_method"], "cash");

  // Without a tab_id the service cannot tell a walk-in from a tab order, and it refuses the line
  // instead of assuming one.
  const Response no_tab_id = sell(admin_, {{"drink_id", lager}, {"quantity", 1}});
  EXPECT_EQ(no_tab_id.result(), http::status::bad_request);
  EXPECT_EQ(message_of(no_tab_id), "Field tab_id is required");
  EXPECT_EQ(listed_tab()["tab"]["total_amount"], 0) << "walk-in lines are on no tab";
}

// The service prices each walk-in line from the catalogue of the bar it is
// sold in; a till's price is only ever the one it showed.
TEST_F(Orders, AWalkInLineIsChargedItsDrinksPriceInTheBarItIsSoldIn) {
  const std::string patio = add_bar(admin_, "Patio");
  const std::string deck = add_bar(admin_, "Deck");
  const std::string lager = seed_drink("Lager", 250, 10);
  const std::string patio_lager = seed_drink("Lager", 300, 10);
  // Moves the second lager to the patio, leaving two drinks of the same name at different prices
  // in different bars.
  service_.execute("UPDATE drinks SET bar_id = '" + patio + "' WHERE id = '" + patio_lager + "'");
  // bar_id, unit_price and charged are JSON values so that each can be null. A null bar or price
  // goes out as JSON null and the service treats it as not given.
  struct Case {
    std::string drink_id;
    nlohmann::json bar_id;
    nlohmann::json unit_price;
    nlohmann::json charged;  // null: refused naming drink_id
  };
  // A line naming no bar takes its drink's own price: 2.50 for lager, 3.00 for the patio's. A
  // named bar must be the one that sells the drink, so lager on the patio and the patio's lager on
  // the deck are refused. A unit_price equal to the list price is accepted as no override.
  const std::vector<Case> cases{
      {lager, nullptr, nullptr, 2.5},   {lager, "demo", nullptr, 2.5},
      {lager, "main", 2.5, 2.5},        {patio_lager, patio, nullptr, 3},
      {patio_lager, patio, 3, 3},       {patio_lager, nullptr, nullptr, 3},
      {lager, patio, nullptr, nullptr}, {patio_lager, deck, nullptr, nullptr},
  };
  // Sold by a bartender, so the rows that send the list price also show that quoting it needs no
  // approval.
  const Account bartender = service_.add_user(admin_.business_id, "bartender");
  std::int64_t sold = 0;
  for (const Case& line : cases) {
    nlohmann::json body = walk_in(line.drink_id);
    body["bar_id"] = line.bar_id;
    body["unit_price"] = line.unit_price;
    const Response answer = sell(bartender, body);
    if (line.charged.is_null()) {
      EXPECT_EQ(answer.result(), http::status::bad_request) << body;
      EXPECT_NE(message_of(answer).find("drink_id"), std::string::npos) << message_of(answer);
      continue;
    }
    ASSERT_EQ(answer.result(), http::status::created) << body << answer.body();
    // Counts only accepted lines: six of the eight cases. The row count at the end must match, so
    // refused lines left nothing behind.
    ++sold;
    const auto order = json_of(answer)["order"];
    EXPECT_EQ(order["unit_price"], line.charged) << body;
    EXPECT_EQ(order["list_price"], line.charged) << body;
    EXPECT_EQ(order["price_override"], nullptr) << body;
  }
  EXPECT_EQ(count_rows("orders"), sold);
}

TEST_F(Orders, FloorStaffCannotChooseAWalkInPriceWithoutASupervisor) {
  const std::string lager = seed_drink("Lager", 250, 10);
  for (const char* role : {"bartender", "server"}) {
    const Account staff = service_.add_user(admin_.business_id, role);
    // Free and far too dear are both refused. The answer is forbidden and not bad request, since
    // these are valid amounts the seller may not choose.
    for (const nlohmann::json& price : {nlohmann::json(0), nlohmann::json(1'000'000'000)}) {
      for (const bool with_reason : {false, true}) {
        nlohmann::json body = walk_in(lager);
        body["unit_price"] = price;
        // Run both ways to show that giving a reason does not stand in for an approval.
        if (with_reason) body["price_reason"] = "Regular";
        const Response refused = sell(staff, body);
        EXPECT_EQ(refused.result(), http::status::forbidden) << role << " " << body;
        EXPECT_NE(message_of(refused).find("needs a supervisor's approval"), std::string::npos)
            << message_of(refused);
      }
    }
  }
  // Two roles, two prices and two reason settings make eight refusals, with no order, audit entry
  // or takings from them.
  EXPECT_EQ(count_rows("orders"), 0);
  EXPECT_EQ(count_rows("audit_logs"), 0);
  EXPECT_EQ(takings()["total"], 0);
}

TEST_F(Orders, AManagersPriceOverrideIsRecordedWithWhoAndWhy) {
  const std::string lager = seed_drink("Lager", 250, 10);
  const Account supervisor = service_.add_user(admin_.business_id, "supervisor");
  // Two lagers at a list price of 2.50, charged 1.00 each.
  nlohmann::json body = walk_in(lager, 2);
  body["unit_price"] = 1;
  // Even an admin must explain an override. A null reason is reported as required, and one of 201
  // characters is refused as well.
  for (const auto& [reason, field] : std::vector<std::pair<nlohmann::json, std::string>>{
           {nullptr, "price_reason is required"},
           {"", "price_reason"},
           {std::string(201, 'r'), "price_reason"}}) {
    body["price_reason"] = reason;
    const Response refused = sell(admin_, body);
    EXPECT_EQ(refused.result(), http::status::bad_request) << reason;
    EXPECT_NE(message_of(refused).find(field), std::string::npos) << message_of(refused);
  }
  EXPECT_EQ(count_rows("orders"), 0);

  body["price_reason"] = "Band's drinks at cost";
  // The supervisor sends no approval header; the seller's own role approves the override.
  const Response sold = sell(supervisor, body);
  ASSERT_EQ(sold.result(), http::status::created) << sold.body();
  const auto order = json_of(sold)["order"];
  EXPECT_EQ(order["unit_price"], 1);
  EXPECT_EQ(order["list_price"], 2.5);
  // Taken from the answer because only its start is known here. The audit log and the report below
  // are compared with this same value.
  const std::string name = order["price_override"]["approved_by"];
  EXPECT_EQ(name.rfind("Name of supervisor", 0), 0u) << name;
  EXPECT_EQ(order["price_override"]["reason"], "Band's drinks at cost");
  // An ordinary line at list price, added so that the checks below can show it counts as takings
  // but not as an override.
  ASSERT_EQ(sell(admin_, walk_in(lager)).result(), http::status::created);
  // 2 x 1.00 + 1 x 2.50 = 4.50; takings use the charged price, not the list price.
  EXPECT_EQ(takings()["total"], 4.5) << "two at the charged 1.00, one at the list 2.50";

  const auto log = json_of(service_.call(http::verb::get, "/audit-logs", admin_.token));
  // One entry: neither the refused attempts nor the ordinary sale is logged.
  ASSERT_EQ(log.size(), 1u) << log;
  EXPECT_EQ(log[0]["action"], "Price override");
  EXPECT_EQ(log[0]["entity_id"], order["id"]);
  EXPECT_EQ(log[0]["user_name"], name);
  // Prices in the log text are written with two decimals, so a charge of 1 reads as 1.00.
  EXPECT_EQ(log[0]["details"],
            "Lager x2: list price 2.50, charged 1.00. Reason: Band's drinks at cost. Approved by " +
                name);

  const auto overrides = end_of_day(order)["price_overrides"];
  // The end-of-day report must tell the same story as the audit log, again with the ordinary sale
  // left out.
  ASSERT_EQ(overrides["count"], 1) << overrides;
  const auto entry = overrides["entries"][0];
  EXPECT_EQ(entry["user_name"], name);
  EXPECT_EQ(entry["approved_by"], name);
  EXPECT_EQ(entry["drink_name"], "Lager");
  EXPECT_EQ(entry["quantity"], 2);
  EXPECT_EQ(entry["list_price"], 2.5);
  EXPECT_EQ(entry["unit_price"], 1);
  EXPECT_EQ(entry["reason"], "Band's drinks at cost");
  EXPECT_EQ(entry["created_at"], order["created_at"]);
}

TEST_F(Orders, ABartendersPriceOverrideTakesOneSupervisorApproval) {
  const std::string lager = seed_drink("Lager", 250, 10);
  const Account bartender = service_.add_user(admin_.business_id, "bartender");
  // supervisorPasswordRequired is not set here, unlike in the removal test: a price override needs
  // an approval regardless.
  save_setting("supervisorPassword", "Sup3r-Secret!");
  const Response verified = service_.call(http::verb::post, "/settings/supervisorPassword/verify",
                                          bartender.token, {{"password", "Sup3r-Secret!"}});
  const Headers approved{{"X-Supervisor-Approval", json_of(verified)["approval_token"]}};
  nlohmann::json body = walk_in(lager);
  body["unit_price"] = 2;

  // Sent with the approval but no reason. The approval must be spent only when a line is recorded,
  // because the corrected line below sends the same one.
  const Response no_reason = sell(bartender, body, approved);
  EXPECT_EQ(no_reason.result(), http::status::bad_request);
  body["price_reason"] = "Spilled half";
  const Response sold = sell(bartender, body, approved);
  ASSERT_EQ(sold.result(), http::status::created)
      << "a refused line leaves its approval unused: " << sold.body();
  EXPECT_EQ(json_of(sold)["order"]["unit_price"], 2);
  // An override approved through the header is recorded under this fixed text, whereas a manager's
  // own override carries the manager's name.
  EXPECT_EQ(json_of(sold)["order"]["price_override"]["approved_by"], "supervisor approval");

  // A separate line with a valid price and reason. What it lacks is an approval, since its header
  // was spent by the sale above.
  body["id"] = "another-line";
  const Response again = sell(bartender, body, approved);
  EXPECT_EQ(again.result(), http::status::forbidden) << "an approval buys one override";
  EXPECT_EQ(count_rows("orders"), 1);
  const auto overrides = end_of_day(json_of(sold)["order"])["price_overrides"];
  EXPECT_EQ(overrides["count"], 1);
  EXPECT_EQ(overrides["entries"][0]["approved_by"], "supervisor approval");
  // One lager at the approved 2.00; the refused second line adds nothing.
  EXPECT_EQ(takings()["total"], 2);
}

TEST_F(Orders, AReplayedTabOrderIsPricedAndCountedLikeAnAdd) {
  const std::string lager = seed_drink("Lager", 250, 10);
  // Uses the walk-in endpoint with the id of a real tab, and the service treats it as an add to
  // that tab. The unit_price of 0 is ignored: it neither changes the charge nor calls for a
  // reason.
  const Response replayed =
      service_.call(http::verb::post, "/orders", admin_.token,
                    {{"drink_id", lager}, {"quantity", 2}, {"unit_price", 0}, {"tab_id", tab_}});
  ASSERT_EQ(replayed.result(), http::status::created) << replayed.body();
  EXPECT_EQ(json_of(replayed)["order"]["unit_price"], 2.5);
  // 2 x 2.50 = 5.00 on the tab, and stock falls from 10 to 8, which a walk-in line would not do.
  EXPECT_EQ(json_of(replayed)["tab"]["total_amount"], 5);
  EXPECT_EQ(stock_of(lager), 8);
}

TEST_F(Orders, BadInputIsRefusedNamingTheFieldAndChangesNothing) {
  const std::string lager = seed_drink("Lager", 250, 10);
  const Account other = service_.add_business("Other Bar");
  // A bar that exists but belongs to another business. The cases that send it show that an id is
  // looked up within the caller's own business.
  const std::string their_bar = add_bar(other, "Deck");
  const std::string tab_orders_path = "/tabs/" + tab_ + "/orders";
  // Takes the quantity as JSON so that fractions and text can be sent as well as whole numbers.
  const auto tab_order = [&](const nlohmann::json& quantity) {
    return nlohmann::json{{"drink_id", lager}, {"quantity", quantity}};
  };
  // Hides the fixture's walk_in() inside this test. It starts from a valid body and replaces or
  // adds one field, so a refusal can only be about that field.
  const auto walk_in = [&](const char* field, const nlohmann::json& value) {
    nlohmann::json body{{"drink_id", lager}, {"quantity", 1}, {"tab_id", "walk-in-1"}};
    body[field] = value;
    return body;
  };
  // Built the same way: a valid payment with one field replaced.
  const auto payment = [&](const char* field, const nlohmann::json& value) {
    nlohmann::json body{{"tab_id", tab_}, {"amount", 1}, {"payment_method", "cash"}};
    body[field] = value;
    return body;
  };
  struct Case {
    std::string target;
    nlohmann::json body;
    http::status status;
    std::string message_part;
  };
  // Numbers sent as text are refused, not converted. An unknown tab is not_found when it is in the
  // path but bad_request naming tab_id when it is in the body, so the status depends on where the
  // id was given.
  const std::vector<Case> cases{
      {tab_orders_path, tab_order(-1), http::status::bad_request, "quantity"},
      {tab_orders_path, tab_order(0), http::status::bad_request, "quantity"},
      {tab_orders_path, tab_order(1.5), http::status::bad_request, "quantity"},
      {tab_orders_path, tab_order(1001), http::status::bad_request, "quantity"},
      {tab_orders_path, tab_order("1"), http::status::bad_request, "quantity"},
      {tab_orders_path,
       {{"drink_id", "no-such-drink"}, {"quantity", 1}},
       http::status::bad_request,
       "drink_id"},
      {"/tabs/no-such-tab/orders", tab_order(1), http::status::not_found, "was not found"},
      {"/orders", walk_in("quantity", 0), http::status::bad_request, "quantity"},
      {"/orders", walk_in("drink_id", "no-such-drink"), http::status::bad_request, "drink_id"},
      {"/orders", walk_in("unit_price", -1), http::status::bad_request, "unit_price"},
      {"/orders", walk_in("payment_method", "bitcoin"), http::status::bad_request,
       "payment_method"},
      {"/orders", walk_in("bar_id", their_bar), http::status::bad_request, "bar_id"},
      {"/orders", walk_in("tab_id", std::string(101, 'w')), http::status::bad_request, "tab_id"},
      {"/payments", payment("amount", "10"), http::status::bad_request, "amount"},
      {"/payments", payment("amount", 0), http::status::bad_request, "amount"},
      {"/payments", payment("amount", -5), http::status::bad_request, "amount"},
      {"/payments", payment("payment_method", "bitcoin"), http::status::bad_request,
       "payment_method"},
      {"/payments", payment("payment_method", nullptr), http::status::bad_request,
       "payment_method"},
      {"/payments", payment("tab_id", "no-such-tab"), http::status::bad_request, "tab_id"},
      {"/customers/" + tab_orders(admin_, tab_)["tab"]["customer_id"].get<std::string>() +
           "/open-tab",
       {{"bar_id", their_bar}},
       http::status::bad_request,
       "bar_id"},
  };
  for (const auto& bad : cases) {
    // Sent as the admin, so no case is refused for the sender's role.
    const Response refused = service_.call(http::verb::post, bad.target, admin_.token, bad.body);
    EXPECT_EQ(refused.result(), bad.status) << bad.target << " " << bad.body;
    EXPECT_NE(message_of(refused).find(bad.message_part), std::string::npos)
        << bad.target << " " << bad.body << ": " << message_of(refused);
  }
  EXPECT_EQ(stock_of(lager), 10);
  // Counts cannot be negative, so a sum of 0 means both tables are empty.
  EXPECT_EQ(count_rows("orders") + count_rows("payments"), 0);
  EXPECT_EQ(listed_tab()["tab"]["total_amount"], 0);
  // Still just Ann's tab: the refused open-tab request did not create a second one.
  EXPECT_EQ(tabs(admin_).size(), 1u);
}

}  // namespace
}  // namespace tapro
