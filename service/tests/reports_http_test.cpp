// The managers' reports on one small counter whose figures are worked out by
// hand: staff and owner sales, the weekly and monthly leaderboards, the best
// selling drinks and the stock flow, their bar filter, who may read them, and
// that another business's rows never count.
#include <gtest/gtest.h>

#include "reports/report_period.h"
#include "support/order_rows.h"
#include "support/test_service.h"

namespace tapro {
namespace {

using namespace std::chrono_literals;
using std::chrono::April;
using testing::Account;
using testing::json_of;
using testing::message_of;
using testing::replace_all;
using testing::TestService;

// Counts from midnight UTC of the given day. The offset may be an hour literal or a difference
// such as 24h - 1ms, which gives 23:59:59.999, the last millisecond of that day.
TimePoint at(std::chrono::year_month_day day, std::chrono::milliseconds time_of_day = 0ms) {
  return std::chrono::sys_days(day) + time_of_day;
}

// Two tests go through this list, one for who may read and one for a business without rows, so a
// path added here must follow the same access rule and answer an empty list when there is nothing
// to show.
const std::vector<std::string> kReports{
    "/reports/bartender-sales",        "/reports/waiter-sales", "/reports/weekly-performers",
    "/reports/monthly-top-performers", "/reports/top-drinks",   "/reports/stock-flow"};

// Fills the placeholders of one person in seed_counter: the id goes in for the lower-case form,
// the name for the capitalised one.
struct Staff {
  std::string id;
  std::string name;
};

// Two bars and the default bar, two customers, five drinks, four tabs (one
// without orders), six tab lines, two walk-in lines and warehouse movements,
// with times around the service's "now": Wednesday 15 April 2026, 12:00 UTC.
void seed_counter(TestService& service, const std::string& business_id, const Staff& alice,
                  const Staff& bob) {
  // Prices and amounts are whole cents and moved stock is in hundredths of a unit, while sold
  // quantities and the drinks' own stock are whole units: o1 is 2 x 250 = 500, reported as 5, and
  // a transfer of 1000 is reported as 10. The tab totals agree with their lines, as the 1000 on t1
  // is o1, o2 and o3 (500 + 250 + 250), so a changed line needs its tab changed to stay in step.
  const std::vector<std::string> statements{
      "INSERT INTO bars VALUES ('{b}', 'roof', 'Rooftop', NULL, '2026-01-01T00:00:00.000Z'), "
      "('{b}', 'garden', 'Garden', NULL, '2026-01-01T00:00:00.000Z')",
      "INSERT INTO customers VALUES "
      "('{b}', 'chipo', 'Chipo', NULL, NULL, 1, 10000, '2026-01-01T00:00:00.000Z'), "
      "('{b}', 'table-4', 'Table 4', NULL, NULL, 1, 10000, '2026-01-01T00:00:00.000Z')",
      "INSERT INTO drinks VALUES "
      "('{b}', 'lager', NULL, 'Lager', 250, 'Beer', 40, NULL, NULL, NULL, '2026-01-01'), "
      "('{b}', 'roof-lager', 'roof', 'Lager', 300, 'Beer', 5, NULL, NULL, NULL, '2026-01-01'), "
      "('{b}', 'gin', 'roof', 'Gin & Tonic', 475, 'Spirits', 7, NULL, NULL, NULL, '2026-01-01'), "
      "('{b}', 'wine', 'garden', 'House Wine', 320, 'Wine', 0, NULL, NULL, NULL, '2026-01-01'), "
      "('{b}', 'cola', 'garden', 'Cola', 150, 'Soft', 12, NULL, NULL, NULL, '2026-01-01')",
      "INSERT INTO tabs VALUES "
      "('{b}', 't1', 'chipo', NULL, 'open', '2026-04-13T00:00:00.000Z', '{alice}', '{Alice}', "
      "0, 1000, 0, NULL), "
      "('{b}', 't2', 'table-4', 'roof', 'paid', '2026-03-31T22:00:00.000Z', '{alice}', "
      "'{Alice}', 0, 1900, 1900, '2026-04-14T10:30:00.000Z'), "
      "('{b}', 't3', 'chipo', 'garden', 'open', '2026-04-08T19:00:00.000Z', '{bob}', '{Bob}', "
      "0, 640, 0, NULL), "
      "('{b}', 't4', 'table-4', NULL, 'open', '2026-04-14T08:00:00.000Z', '{bob}', '{Bob}', "
      "0, 0, 0, NULL)",
      // Bob rings o3 on Alice's tab: it counts for Alice, who opened it.
      std::string(testing::kInsertOrderRows) +
          "('{b}', 'o1', 't1', 0, 'lager', 'Lager', 2, 250, NULL, NULL, '{alice}', '{Alice}', "
          "'2026-04-14T09:00:00.000Z'), "
          "('{b}', 'o2', 't1', 0, 'lager', 'Lager', 1, 250, NULL, NULL, '{alice}', '{Alice}', "
          "'2026-04-13T00:00:00.000Z'), "
          "('{b}', 'o3', 't1', 0, 'lager', 'Lager', 1, 250, NULL, NULL, '{bob}', '{Bob}', "
          "'2026-04-14T11:30:00.000Z'), "
          "('{b}', 'o4', 't2', 0, 'gin', 'Gin & Tonic', 3, 475, NULL, 'roof', '{alice}', "
          "'{Alice}', "
          "'2026-03-31T23:59:59.999Z'), "
          "('{b}', 'o5', 't2', 0, 'gin', 'Gin & Tonic', 1, 475, NULL, 'roof', '{alice}', "
          "'{Alice}', "
          "'2026-04-14T10:00:00.000Z'), "
          "('{b}', 'o6', 't3', 0, 'wine', 'House Wine', 2, 320, NULL, 'garden', '{bob}', '{Bob}', "
          "'2026-04-08T20:00:00.000Z'), "
          "('{b}', 'o7', 'walk-in-1776164400000', 1, 'lager', 'Lager', 4, 250, 'cash', NULL, "
          "'{bob}', '{Bob}', '2026-04-14T11:00:00.000Z'), "
          "('{b}', 'o8', 'walk-in-1776038399999', 1, 'roof-lager', 'Lager', 1, 300, 'card', "
          "'roof', "
          "'{alice}', '{Alice}', '2026-04-12T23:59:59.999Z')",
      // Only moves into a bar count; s4 and s5 change the store room alone.
      "INSERT INTO stock_transfers VALUES "
      "('{b}', 's1', 'w-gin', 'Gin', 'transfer_to_bar', 1000, 'roof', 'gin', NULL, '{alice}', "
      "'{Alice}', '2026-04-01T10:00:00.000Z'), "
      "('{b}', 's2', 'w-lager', 'Lager', 'transfer_to_bar', 600, 'roof', 'roof-lager', NULL, "
      "'{alice}', '{Alice}', '2026-04-01T10:00:00.000Z'), "
      "('{b}', 's3', 'w-wine', 'Wine', 'transfer_to_bar', 250, 'garden', 'wine', NULL, '{bob}', "
      "'{Bob}', '2026-04-02T10:00:00.000Z'), "
      "('{b}', 's4', 'w-gin', 'Gin', 'adjustment', 9900, NULL, 'gin', NULL, '{bob}', '{Bob}', "
      "'2026-04-03T10:00:00.000Z'), "
      "('{b}', 's5', 'w-gin', 'Gin', 'restock', 5000, NULL, NULL, NULL, '{bob}', '{Bob}', "
      "'2026-04-03T10:00:00.000Z')",
  };
  // Taken by value, since the list is const and each replacement works on the result of the one
  // before. A statement runs once its last placeholder is filled.
  for (std::string sql : statements) {
    sql = replace_all(sql, "{b}", business_id);
    sql = replace_all(sql, "{alice}", alice.id);
    sql = replace_all(sql, "{Alice}", alice.name);
    sql = replace_all(sql, "{bob}", bob.id);
    service.execute(replace_all(sql, "{Bob}", bob.name));
  }
}

// Each row of `rows` with only the named fields, for comparing figures.
nlohmann::json pick(const nlohmann::json& rows, const std::vector<std::string>& fields) {
  // Rows keep their order, so a comparison also checks the ranking, whereas the order of fields
  // within a row does not matter to JSON equality. Whole numbers in the expected text match too:
  // 32 and 32.0 compare as equal.
  nlohmann::json picked = nlohmann::json::array();
  for (const auto& row : rows) {
    nlohmann::json kept = nlohmann::json::object();
    // An absent field becomes the text "missing" and not null, because null is a real value in
    // these reports, as in the bar_name of the default bar, and the two must not compare equal.
    for (const auto& field : fields) kept[field] = row.contains(field) ? row[field] : "missing";
    picked.push_back(kept);
  }
  return picked;
}

// GoogleTest builds the fixture afresh for each test, so one that moves the clock or adds sales
// does not disturb the next. Unless a test names another account, report() asks as the
// administrator of Blue Lagoon, the business whose figures are worked out.
class Reports : public ::testing::Test {
 protected:
  Reports() {
    // The clock moves by the distance from the real time to the fixture's now, which relies on the
    // service's clock starting at the real time. The distance is negative once the real date is
    // past 15 April 2026. It is cut to whole seconds, which does no harm: the seeded sale closest
    // to noon, o3, is half an hour away.
    service_.advance_clock(std::chrono::duration_cast<std::chrono::seconds>(
        at(2026y / April / 15, 12h) - std::chrono::system_clock::now()));
    admin_ = service_.add_business("Blue Lagoon");
    // Staff come before the seeding because their ids go into the tabs and orders. The names
    // passed on are the ones the users get, so the rows and the users agree.
    alice_ = add_staff(admin_.business_id, "bartender", "Alice");
    bob_ = add_staff(admin_.business_id, "server", "Bob");
    seed_counter(service_, admin_.business_id, {alice_.id, "Alice"}, {bob_.id, "Bob"});

    // Another business with the very same record ids: any figure that took
    // its rows in would come out doubled.
    other_ = service_.add_business("Other Bar");
    const Account ana = add_staff(other_.business_id, "bartender", "Ana");
    const Account ben = add_staff(other_.business_id, "server", "Ben");
    seed_counter(service_, other_.business_id, {ana.id, "Ana"}, {ben.id, "Ben"});
    // Only the other business has a cellar, for the test that asks for a bar which exists but is
    // not the caller's.
    service_.execute("INSERT INTO bars VALUES ('" + other_.business_id +
                     "', 'cellar', 'Cellar', NULL, '2026-01-01T00:00:00.000Z')");
  }

  Account add_staff(const std::string& business_id, const std::string& role,
                    const std::string& name) {
    // add_user takes no name, so the name is written straight into the user's row afterwards.
    Account account = service_.add_user(business_id, role);
    service_.execute("UPDATE users SET name = '" + name + "' WHERE id = '" + account.id + "'");
    return account;
  }

  nlohmann::json report(const std::string& target, const Account& who) {
    const Response response = service_.call(http::verb::get, target, who.token);
    // EXPECT and not ASSERT, as ASSERT returns without a value and cannot stand in a function that
    // has to give one. After a wrong status the body is still parsed and handed back.
    EXPECT_EQ(response.result(), http::status::ok) << target << ": " << response.body();
    return json_of(response);
  }
  nlohmann::json report(const std::string& target) { return report(target, admin_); }

  TestService service_;
  Account admin_;
  Account alice_;
  Account bob_;
  Account other_;
};

// In cents, Alice has t1 (1000), t2 (1425 + 475) and the walk-in o8 (300): 3200 over six lines.
// Bob has o6 on t3 (640) and the walk-in o7 (1000): 1640 over two. A transaction is an order line,
// not a tab, and t4 counts among Bob's tabs although nothing was ordered on it.
TEST_F(Reports, BartenderSalesCreditTheTabOpenerAndTheWalkInSeller) {
  EXPECT_EQ(pick(report("/reports/bartender-sales"),
                 {"bartender_name", "total_sales", "transaction_count", "tabs_opened"}),
            nlohmann::json::parse(R"([
              {"bartender_name": "Alice", "total_sales": 32, "transaction_count": 6,
               "tabs_opened": 2},
              {"bartender_name": "Bob", "total_sales": 16.4, "transaction_count": 2,
               "tabs_opened": 2}])"));
}

// The waiter_name here is the customer a tab belongs to, not a member of staff. Table 4 owns t2
// (1900, two lines) and the empty t4; Chipo owns t1 (1000, three lines) and t3 (640, one line).
// The walk-ins o7 and o8 have no such owner, which is why these rows add up to 35.4 and not to the
// 48.4 of the bartenders' report.
TEST_F(Reports, WaiterSalesCountTheLinesOnEachOwnersTabs) {
  EXPECT_EQ(pick(report("/reports/waiter-sales"),
                 {"waiter_name", "total_sales", "transaction_count", "tabs_count"}),
            nlohmann::json::parse(R"([
              {"waiter_name": "Table 4", "total_sales": 19, "transaction_count": 2,
               "tabs_count": 2},
              {"waiter_name": "Chipo", "total_sales": 16.4, "transaction_count": 4,
               "tabs_count": 2}])"));
}

// In the week Alice keeps o1, o2, o3 and o5 (500 + 250 + 250 + 475 = 1475) and Bob o7 alone
// (1000). The month adds o8 for Alice (1775) and o6 for Bob (1640). Lines count by their own time
// and tabs by their opening: o5 is in both periods, although its tab t2 was opened on 31 March and
// is left out of tabs_opened.
TEST_F(Reports, LeaderboardsCountTheCurrentUtcWeekAndMonth) {
  // The week began on Monday 13 April at 00:00 (o2 and t1 fall on it, o8 a
  // millisecond before); the month on 1 April (o4 and t2 fall just before).
  const std::vector<std::tuple<std::string, std::string, std::string>> cases{
      {"/reports/weekly-performers", "weekly", R"([
         {"bartender_name": "Alice", "total_sales": 14.75, "transaction_count": 4,
          "tabs_opened": 1},
         {"bartender_name": "Bob", "total_sales": 10, "transaction_count": 1,
          "tabs_opened": 1}])"},
      {"/reports/monthly-top-performers", "monthly", R"([
         {"bartender_name": "Alice", "total_sales": 17.75, "transaction_count": 5,
          "tabs_opened": 1},
         {"bartender_name": "Bob", "total_sales": 16.4, "transaction_count": 2,
          "tabs_opened": 2}])"},
  };
  for (const auto& [target, period, expected] : cases) {
    const auto rows = report(target);
    EXPECT_EQ(pick(rows, {"bartender_name", "total_sales", "transaction_count", "tabs_opened"}),
              nlohmann::json::parse(expected))
        << target;
    // The figures are given a second time under names made from the period, such as weekly_sales,
    // and must repeat the general ones. An empty answer would skip this loop, but it fails the
    // comparison above.
    for (const auto& row : rows) {
      EXPECT_EQ(row[period + "_sales"], row["total_sales"]) << target;
      EXPECT_EQ(row[period + "_transactions"], row["transaction_count"]) << target;
    }
  }

  // A week later nothing of the fixture is in the week, but still in the month.
  service_.advance_clock(std::chrono::days(7));
  // The token is asked for at the moved time, so the test does not hang on how long an earlier one
  // lasts.
  const std::string token = service_.sign_in(admin_.username, admin_.password);
  const auto in_week = service_.call(http::verb::get, "/reports/weekly-performers", token);
  EXPECT_EQ(json_of(in_week), nlohmann::json::array());
  const auto in_month = service_.call(http::verb::get, "/reports/monthly-top-performers", token);
  EXPECT_EQ(json_of(in_month).size(), 2u);
}

// Grouping is by name, not by drink id: Lager joins lager (o1, o2, o3 and o7: 8 units, 2000 cents)
// with roof-lager (o8: 1 unit, 300 cents) for 9 units and 23.
TEST_F(Reports, TopDrinksRankUnitsSoldPerDrinkNameAndBar) {
  const std::string all = R"([
    {"drink_name": "Lager", "order_count": 5, "quantity_sold": 9, "total_revenue": 23},
    {"drink_name": "Gin & Tonic", "order_count": 2, "quantity_sold": 4, "total_revenue": 19},
    {"drink_name": "House Wine", "order_count": 1, "quantity_sold": 2, "total_revenue": 6.4}])";
  // Orders of the default bar carry a null bar, so o8, rung at the roof, drops out and four lines
  // with 8 units remain. The names main, demo and main_ below all stand for this bar, while an
  // empty bar_id filters nothing.
  const std::string default_bar = R"([
    {"drink_name": "Lager", "order_count": 4, "quantity_sold": 8, "total_revenue": 20}])";
  const std::vector<std::pair<std::string, std::string>> cases{
      {"", all},
      {"?bar_id=", all},
      {"?bar_id=roof", R"([
         {"drink_name": "Gin & Tonic", "order_count": 2, "quantity_sold": 4,
          "total_revenue": 19},
         {"drink_name": "Lager", "order_count": 1, "quantity_sold": 1, "total_revenue": 3}])"},
      {"?bar_id=garden", R"([
         {"drink_name": "House Wine", "order_count": 1, "quantity_sold": 2,
          "total_revenue": 6.4}])"},
      {"?bar_id=main", default_bar},
      {"?bar_id=demo", default_bar},
      {"?bar_id=main_", default_bar},
  };
  for (const auto& [query, expected] : cases) {
    EXPECT_EQ(pick(report("/reports/top-drinks" + query),
                   {"drink_name", "order_count", "quantity_sold", "total_revenue"}),
              nlohmann::json::parse(expected))
        << query;
  }
}

TEST_F(Reports, TopDrinksStopAtTwenty) {
  const Account fresh = service_.add_business("New Bar");
  std::string values;
  // Drink n sells n units at 100 cents, so units and revenue rank alike and no two drinks tie. Of
  // the 21, Drink 1 with its single unit is the one cut off.
  for (int i = 1; i <= 21; ++i) {
    const std::string n = std::to_string(i);
    // The comma goes before each group except the first, so the list needs no trimming at its end.
    // The order ids differ, o1 to o21, though the walk-in id is shared.
    values += std::string(i > 1 ? ", " : "") + "('" + fresh.business_id + "', 'o" + n +
              "', 'walk-in-1', 1, 'd" + n + "', 'Drink " + n + "', " + n +
              ", 100, 'cash', NULL, 'u', 'U', '2026-04-14T09:00:00.000Z')";
  }
  service_.execute(testing::kInsertOrderRows + values);
  const auto rows = report("/reports/top-drinks", fresh);
  ASSERT_EQ(rows.size(), 20u);
  EXPECT_EQ(rows[0]["drink_name"], "Drink 21");
  EXPECT_EQ(rows[19]["drink_name"], "Drink 2");
}

// Variance is current stock plus units sold minus units transferred in, the part of the stock that
// the movements do not explain. Gin: 7 + 4 - 10 = 1. Wine: 0 + 2 - 2.5 = -0.5. Lager had no
// transfer, so all of 40 + 8 shows. Unlike in the top drinks, the two Lagers stay apart, one row
// per drink.
TEST_F(Reports, StockFlowExplainsEachDrinksStockByTransfersAndSales) {
  // Cola has neither sales nor transfers and must still get a row, so the report cannot be built
  // from movements alone.
  const std::string cola =
      R"({"drink_name": "Cola", "bar_name": "Garden", "transferred_in": 0, "sold": 0,
          "current_stock": 12, "variance": 12})";
  const std::string gin =
      R"({"drink_name": "Gin & Tonic", "bar_name": "Rooftop", "transferred_in": 10, "sold": 4,
          "current_stock": 7, "variance": 1})";
  const std::string wine =
      R"({"drink_name": "House Wine", "bar_name": "Garden", "transferred_in": 2.5, "sold": 2,
          "current_stock": 0, "variance": -0.5})";
  const std::string lager =
      R"({"drink_name": "Lager", "bar_name": null, "transferred_in": 0, "sold": 8,
          "current_stock": 40, "variance": 48})";
  const std::string roof_lager =
      R"({"drink_name": "Lager", "bar_name": "Rooftop", "transferred_in": 6, "sold": 1,
          "current_stock": 5, "variance": 0})";
  // The rows come by drink name, and of the two Lagers the one with the null bar_name is first. A
  // filter keeps that order and only leaves rows out.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"", "[" + cola + "," + gin + "," + wine + "," + lager + "," + roof_lager + "]"},
      {"?bar_id=roof", "[" + gin + "," + roof_lager + "]"},
      {"?bar_id=garden", "[" + cola + "," + wine + "]"},
      {"?bar_id=main", "[" + lager + "]"},
      {"?bar_id=demo", "[" + lager + "]"},
      {"?bar_id=default_bar", "[" + lager + "]"},
  };
  for (const auto& [query, expected] : cases) {
    EXPECT_EQ(
        pick(report("/reports/stock-flow" + query),
             {"drink_name", "bar_name", "transferred_in", "sold", "current_stock", "variance"}),
        nlohmann::json::parse(expected))
        << query;
  }
}

TEST_F(Reports, BarFiltersNameABarOfTheBusiness) {
  // The literals are copied into std::string so that + can join them to the query.
  for (const std::string target : {"/reports/top-drinks", "/reports/stock-flow"}) {
    // No business has a bar called nowhere, and only Other Bar has the cellar. Both must be
    // refused with the same status: a wrong bar must not pass for a bar without sales.
    for (const std::string bar : {"nowhere", "cellar"}) {
      const Response response =
          service_.call(http::verb::get, target + "?bar_id=" + bar, admin_.token);
      EXPECT_EQ(response.result(), http::status::bad_request) << target << " " << bar;
      EXPECT_NE(message_of(response).find("bar_id"), std::string::npos) << response.body();
    }
  }
}

TEST_F(Reports, OnlyAdministratorsAndSupervisorsReadReports) {
  // The supervisor is in the same business as Alice the bartender and Bob the server, so the role
  // alone decides between 200 and 403.
  const Account supervisor = service_.add_user(admin_.business_id, "supervisor");
  for (const auto& target : kReports) {
    EXPECT_EQ(service_.call(http::verb::get, target, supervisor.token).result(), http::status::ok)
        << target;
    for (const Account* floor_staff : {&alice_, &bob_}) {
      EXPECT_EQ(service_.call(http::verb::get, target, floor_staff->token).result(),
                http::status::forbidden)
          << target;
    }
    // No token at all gives 401, where a known user without the right role gets 403. The path is
    // asked for under /api this time.
    EXPECT_EQ(service_.call(http::verb::get, "/api" + target).result(), http::status::unauthorized);
  }
}

TEST_F(Reports, ABusinessWithoutSalesGetsEmptyLists) {
  const Account fresh = service_.add_business("New Bar");
  for (const auto& target : kReports) {
    // Nothing to show means an empty list, not null or an error. That holds for the stock flow as
    // well, as the new business has no drinks.
    EXPECT_EQ(report(target, fresh), nlohmann::json::array()) << target;
  }
}

// No users or customers row is made for gone-user and gone-customer. Dan's name survives because
// the tab and the order record it, whereas the tab holds just the customer's id, so waiter_name is
// null. The sale of 2 x 250 cents still counts as 5 in both reports.
TEST_F(Reports, DepartedStaffKeepTheirRecordedNameAndGoneOwnersHaveNone) {
  const Account fresh = service_.add_business("New Bar");
  const std::string b = fresh.business_id;
  service_.execute("INSERT INTO tabs VALUES ('" + b +
                   "', 't1', 'gone-customer', NULL, 'open', '2026-04-14T08:00:00.000Z', "
                   "'gone-user', 'Dan', 0, 500, 0, NULL)");
  service_.execute(testing::kInsertOrderRows + std::string("('") + b +
                   "', 'o1', 't1', 0, 'lager', 'Lager', 2, 250, NULL, NULL, 'gone-user', 'Dan', "
                   "'2026-04-14T09:00:00.000Z')");
  EXPECT_EQ(pick(report("/reports/bartender-sales", fresh),
                 {"bartender_name", "total_sales", "transaction_count", "tabs_opened"}),
            nlohmann::json::parse(R"([{"bartender_name": "Dan", "total_sales": 5,
                                       "transaction_count": 1, "tabs_opened": 1}])"));
  EXPECT_EQ(pick(report("/reports/waiter-sales", fresh),
                 {"waiter_name", "total_sales", "transaction_count", "tabs_count"}),
            nlohmann::json::parse(R"([{"waiter_name": null, "total_sales": 5,
                                       "transaction_count": 1, "tabs_count": 1}])"));
}

// The rows the counter endpoints write are the rows the reports read: a tab
// opened at a reserved bar and a walk-in sale there both belong to the
// default bar.
TEST_F(Reports, SalesRungAtTheCounterShowInTheReports) {
  const Account fresh = service_.add_business("New Bar");
  const Account bartender = add_staff(fresh.business_id, "bartender", "Cleo");
  // Checks for 201 and hands back the parsed answer, from which the next requests take their ids:
  // the drink and the customer first, then the tab, then its orders.
  const auto post = [&](const Account& who, const std::string& target, const nlohmann::json& body) {
    const Response response = service_.call(http::verb::post, target, who.token, body);
    EXPECT_EQ(response.result(), http::status::created) << target << ": " << response.body();
    return json_of(response);
  };
  const std::string drink =
      post(fresh, "/drinks", {{"name", "Cider"}, {"price", 3.35}, {"stock", 10}})["id"];
  const std::string customer = post(fresh, "/customers", {{"name", "Dee"}})["id"];
  const std::string tab = post(bartender, "/customers/" + customer + "/open-tab",
                               {{"customer_id", customer}, {"bar_id", "main"}})["tab"]["id"];
  // Two lines of one unit each, so that lines and units differ in the figures: 2 + 1 = 3 lines
  // against 2 + 3 = 5 units.
  for (int add = 0; add < 2; ++add) {
    post(bartender, "/tabs/" + tab + "/orders", {{"drink_id", drink}, {"quantity", 1}});
  }
  // The walk-in names the default bar as demo and the tab named it as main; the filters main and
  // main_ further down must find both.
  post(bartender, "/orders",
       {{"drink_id", drink},
        {"quantity", 3},
        {"unit_price", 3.35},
        {"tab_id", "walk-in-1776164400000"},
        {"payment_method", "cash"},
        {"bar_id", "demo"}});

  // In cents, 2 x 335 = 670 on the tab and 3 x 335 = 1005 at the counter make 1675. Cleo opened
  // the tab and rang the walk-in, so both are credited to her.
  EXPECT_EQ(pick(report("/reports/bartender-sales", fresh),
                 {"bartender_name", "total_sales", "transaction_count", "tabs_opened"}),
            nlohmann::json::parse(R"([{"bartender_name": "Cleo", "total_sales": 16.75,
                                       "transaction_count": 3, "tabs_opened": 1}])"));
  // Dee owns the tab but not the walk-in, so 6.7 is the tab's share alone.
  EXPECT_EQ(pick(report("/reports/waiter-sales", fresh), {"waiter_name", "total_sales"}),
            nlohmann::json::parse(R"([{"waiter_name": "Dee", "total_sales": 6.7}])"));
  // The requests give no time, so the orders count in the week only if they are stamped by the
  // service's moved clock and not by the real one.
  EXPECT_EQ(report("/reports/weekly-performers", fresh)[0]["weekly_sales"], 16.75);
  EXPECT_EQ(pick(report("/reports/top-drinks?bar_id=main", fresh),
                 {"drink_name", "order_count", "quantity_sold", "total_revenue"}),
            nlohmann::json::parse(R"([{"drink_name": "Cider", "order_count": 3,
                                       "quantity_sold": 5, "total_revenue": 16.75}])"));
  // The tab took its two units from the stock; the walk-in sale leaves the
  // stock to the till's own stock request, so until then it shows as variance.
  EXPECT_EQ(pick(report("/reports/stock-flow?bar_id=main_", fresh),
                 {"drink_name", "bar_name", "sold", "current_stock", "variance"}),
            nlohmann::json::parse(R"([{"drink_name": "Cider", "bar_name": null, "sold": 5,
                                       "current_stock": 8, "variance": 13}])"));
}

TEST(ReportPeriods, WeeksStartOnMondayAndMonthsOnTheFirstInUtc) {
  using namespace std::chrono;
  // Each moment is paired with the start of its week and of the next. Monday at 00:00 is already
  // in the new week and Sunday's last millisecond still in the old, so until is the first moment
  // after the period. 1 January 2026 is a Thursday, whose week starts in the year before.
  const std::vector<std::tuple<TimePoint, std::string, std::string>> weeks{
      {at(2026y / April / 15, 12h), "2026-04-13", "2026-04-20"},
      {at(2026y / April / 13), "2026-04-13", "2026-04-20"},
      {at(2026y / April / 19, 24h - 1ms), "2026-04-13", "2026-04-20"},
      {at(2026y / January / 1, 8h), "2025-12-29", "2026-01-05"},
  };
  for (const auto& [now, from, until] : weeks) {
    const ReportPeriod week = week_of(now);
    // The bounds are texts in the same form as the times in the seeded rows, with three digits of
    // milliseconds and a Z; in that form the order of texts is the order of times.
    EXPECT_EQ(week.from, from + "T00:00:00.000Z") << iso_time(now);
    EXPECT_EQ(week.until, until + "T00:00:00.000Z") << iso_time(now);
  }
  // The cases are the very first moment of a month, a December that ends in the next year, and the
  // leap day of 2028, which must still lead to 1 March.
  const std::vector<std::tuple<TimePoint, std::string, std::string>> months{
      {at(2026y / April / 1), "2026-04-01", "2026-05-01"},
      {at(2026y / December / 31, 23h), "2026-12-01", "2027-01-01"},
      {at(2028y / February / 29, 12h), "2028-02-01", "2028-03-01"},
  };
  for (const auto& [now, from, until] : months) {
    const ReportPeriod month = month_of(now);
    EXPECT_EQ(month.from, from + "T00:00:00.000Z") << iso_time(now);
    EXPECT_EQ(month.until, until + "T00:00:00.000Z") << iso_time(now);
  }
}

}  // namespace
}  // namespace tapro
