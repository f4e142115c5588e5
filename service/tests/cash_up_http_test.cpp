// The takings and end-of-day reports on one day worked out by hand: tab
// payments and walk-in carts in two methods and two bars, records a
// millisecond either side of the UTC day, open tabs, logged removals, price
// overrides, and a second business holding the very same ids that must never
// count.
#include <gtest/gtest.h>

#include "support/order_rows.h"
#include "support/test_service.h"

namespace tapro {
namespace {

using testing::Account;
using testing::json_of;
using testing::message_of;
using testing::replace_all;
using testing::TestService;

// The day closed is Tuesday 14 April 2026.
const std::vector<std::string> kEvening{
    "INSERT INTO bars VALUES ('{b}', 'roof', 'Rooftop', NULL, '2026-01-01T00:00:00.000Z'), "
    "('{b}', 'garden', 'Garden', NULL, '2026-01-01T00:00:00.000Z')",
    "INSERT INTO customers VALUES "
    "('{b}', 'chipo', 'Chipo', NULL, NULL, 1, 10000, '2026-01-01T00:00:00.000Z'), "
    "('{b}', 'table-4', 'Table 4', NULL, NULL, 1, 10000, '2026-01-01T00:00:00.000Z')",
    // t1 and t3 are still open when the day ends; t4 opens the next day.
    "INSERT INTO tabs VALUES "
    "('{b}', 't1', 'chipo', NULL, 'open', '2026-04-13T20:00:00.000Z', '{alice}', 'Alice', "
    "0, 1000, 400, NULL), "
    "('{b}', 't2', 'table-4', 'roof', 'paid', '2026-04-14T09:00:00.000Z', '{alice}', 'Alice', "
    "0, 1900, 1900, '2026-04-14T23:59:59.999Z'), "
    "('{b}', 't3', 'chipo', 'garden', 'open', '2026-04-14T23:59:59.999Z', '{bob}', 'Bob', "
    "0, 640, 0, NULL), "
    "('{b}', 't4', 'table-4', 'roof', 'open', '2026-04-15T00:00:00.000Z', '{bob}', 'Bob', "
    "0, 300, 100, NULL)",
    "INSERT INTO payments VALUES "
    "('{b}', 'p1', 't1', 400, 'cash', '{bob}', 'Bob', '2026-04-14T00:00:00.000Z'), "
    "('{b}', 'p2', 't2', 1500, 'card', '{alice}', 'Alice', '2026-04-14T21:00:00.000Z'), "
    "('{b}', 'p3', 't2', 400, 'cash', '{alice}', 'Alice', '2026-04-14T23:59:59.999Z'), "
    "('{b}', 'p4', 't4', 100, 'airtel_money', '{bob}', 'Bob', '2026-04-15T00:00:00.000Z')",
    // Cart A has two lines; cart C was sold a millisecond before the day.
    std::string(testing::kInsertOrderRows) +
        "('{b}', 'o1', 'walk-in-A', 1, 'lager', 'Lager', 2, 250, 'cash', NULL, '{bob}', 'Bob', "
        "'2026-04-14T12:00:00.000Z'), "
        "('{b}', 'o2', 'walk-in-A', 1, 'cola', 'Cola', 1, 150, 'cash', NULL, '{bob}', 'Bob', "
        "'2026-04-14T12:00:00.000Z'), "
        "('{b}', 'o3', 'walk-in-B', 1, 'gin', 'Gin', 1, 475, 'airtel_money', 'roof', '{alice}', "
        "'Alice', '2026-04-14T18:00:00.000Z'), "
        "('{b}', 'o4', 'walk-in-C', 1, 'lager', 'Lager', 3, 250, 'cash', NULL, '{bob}', 'Bob', "
        "'2026-04-13T23:59:59.999Z'), "
        "('{b}', 'o5', 't2', 0, 'gin', 'Gin', 4, 475, NULL, 'roof', '{alice}', 'Alice', "
        "'2026-04-14T10:00:00.000Z')",
    "INSERT INTO audit_logs VALUES "
    "('{b}', 'a1', '{bob}', 'Bob', 'Removed order: Lager', 'order', 'o9', 'Lager', NULL, "
    "'2026-04-14T13:00:00.000Z'), "
    "('{b}', 'a2', '{alice}', 'Alice', 'Removed order: Gin', 'order', 'o8', 'Gin', 'roof', "
    "'2026-04-14T19:00:00.000Z'), "
    "('{b}', 'a3', '{bob}', 'Bob', 'Removed order: Wine', 'order', 'o7', 'Wine', NULL, "
    "'2026-04-15T00:00:00.000Z'), "
    "('{b}', 'a4', '{bob}', 'Bob', 'Added order: Lager', 'order', 'o1', 'Lager', NULL, "
    "'2026-04-14T12:00:00.000Z')",
};

// Holds two businesses with the same evening under the same record ids, told apart by the business
// id and their staff. A query that forgot the business would count rows twice, so that 34.25 would
// become 68.5, and the exact figures in the tests would fail.
class CashUp : public ::testing::Test {
 protected:
  CashUp() {
    admin_ = service_.add_business("Blue Lagoon");
    seed(admin_.business_id);
    other_ = service_.add_business("Other Bar");
    seed(other_.business_id);
  }

  // Staff ids are made by the service and differ per business, so the statements carry {b},
  // {alice} and {bob} as places to fill in. The names Alice and Bob are written in the rows
  // themselves, and the reports are expected to show those.
  void seed(const std::string& business_id) {
    const Account alice = service_.add_user(business_id, "bartender");
    const Account bob = service_.add_user(business_id, "server");
    // Taken by value, because the placeholders are replaced in the string and kEvening has to stay
    // intact for the second business.
    for (std::string sql : kEvening) {
      sql = replace_all(sql, "{b}", business_id);
      sql = replace_all(sql, "{alice}", alice.id);
      service_.execute(replace_all(sql, "{bob}", bob.id));
    }
  }

  // Asks as the first business's administrator. A status other than 200 is recorded as a failure,
  // but the body is still parsed and returned.
  nlohmann::json report(const std::string& target) {
    const Response response = service_.call(http::verb::get, target, admin_.token);
    EXPECT_EQ(response.result(), http::status::ok) << target << ": " << response.body();
    return json_of(response);
  }

  TestService service_;
  Account admin_;
  Account other_;
};

TEST_F(CashUp, TakingsSumPaymentsAndWalkInCartsPerMethodWithinTheUtcDays) {
  // Rows are stored in cents and reported in whole units. On the 14th the tab payments are 400 +
  // 1500 + 400 = 23, and the carts are 2 x 250 + 150 = 6.5 and 4.75. Cart A's two lines count as
  // one transaction, giving 3 + 2 = 5 and a total of 34.25. Order o5 is left out because it is on
  // tab t2, whose money comes in as payments. Methods are listed by falling total, so cash comes
  // first or last depending on the range.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"from=2026-04-14&to=2026-04-14", R"({
         "total": 34.25, "transactions": 5,
         "tab_payments": {"total": 23, "count": 3},
         "walk_in_sales": {"total": 11.25, "count": 2},
         "by_method": [{"payment_method": "card", "total": 15, "count": 1},
                       {"payment_method": "cash", "total": 14.5, "count": 3},
                       {"payment_method": "airtel_money", "total": 4.75, "count": 1}]})"},
      {"from=2026-04-14&to=2026-04-14&bar_id=roof", R"({
         "total": 23.75, "transactions": 3,
         "tab_payments": {"total": 19, "count": 2},
         "walk_in_sales": {"total": 4.75, "count": 1},
         "by_method": [{"payment_method": "card", "total": 15, "count": 1},
                       {"payment_method": "airtel_money", "total": 4.75, "count": 1},
                       {"payment_method": "cash", "total": 4, "count": 1}]})"},
      {"from=2026-04-14&to=2026-04-14&bar_id=main", R"({
         "total": 10.5, "transactions": 2,
         "tab_payments": {"total": 4, "count": 1},
         "walk_in_sales": {"total": 6.5, "count": 1},
         "by_method": [{"payment_method": "cash", "total": 10.5, "count": 2}]})"},
      {"from=2026-04-13&to=2026-04-14", R"({
         "total": 41.75, "transactions": 6,
         "tab_payments": {"total": 23, "count": 3},
         "walk_in_sales": {"total": 18.75, "count": 3},
         "by_method": [{"payment_method": "cash", "total": 22, "count": 4},
                       {"payment_method": "card", "total": 15, "count": 1},
                       {"payment_method": "airtel_money", "total": 4.75, "count": 1}]})"},
      {"", R"({
         "total": 42.75, "transactions": 7,
         "tab_payments": {"total": 24, "count": 4},
         "walk_in_sales": {"total": 18.75, "count": 3},
         "by_method": [{"payment_method": "cash", "total": 22, "count": 4},
                       {"payment_method": "card", "total": 15, "count": 1},
                       {"payment_method": "airtel_money", "total": 5.75, "count": 2}]})"},
      {"from=2026-04-16", R"({
         "total": 0, "transactions": 0,
         "tab_payments": {"total": 0, "count": 0},
         "walk_in_sales": {"total": 0, "count": 0}, "by_method": []})"},
  };
  for (const auto& [query, expected] : cases) {
    // A payment has no bar of its own and takes that of its tab: p2 and p3 count for the roof
    // through t2, while p1 counts for the default bar through t1. The row with an empty query has
    // no bounds, so it also takes in p4 and cart C.
    auto takings = report("/reports/takings?" + query);
    // The report repeats the query values it was given; they are removed so that the expected JSON
    // holds figures alone.
    for (const char* echoed : {"from", "to", "bar_id"}) takings.erase(echoed);
    EXPECT_EQ(takings, nlohmann::json::parse(expected)) << query;
  }
}

TEST_F(CashUp, TheEndOfDayClosesOneDayOfOneBar) {
  const auto day = report("/reports/end-of-day?date=2026-04-14");
  EXPECT_EQ(day["date"], "2026-04-14");
  // The end-of-day figures must equal the takings report for the same single day, so the two
  // reports cannot drift apart. The fixed total below guards against both being wrong in the same
  // way.
  auto same_day = report("/reports/takings?from=2026-04-14&to=2026-04-14");
  for (const char* echoed : {"from", "to", "bar_id"}) same_day.erase(echoed);
  EXPECT_EQ(day["takings"], same_day);
  EXPECT_EQ(day["takings"]["total"], 34.25);

  // t1 was opened the day before and t3 in the last millisecond of the day, and both are still
  // open. t2 was paid within the day, and t4 opened at midnight, which already belongs to the
  // 15th.
  EXPECT_EQ(day["open_tabs"]["count"], 2);
  // What is owed, not what was ordered: 1000 - 400 for t1 and 640 - 0 for t3 make 1240 cents.
  EXPECT_EQ(day["open_tabs"]["unpaid_total"], 12.4);
  EXPECT_EQ(day["open_tabs"]["tabs"][0]["id"], "t1");
  EXPECT_EQ(day["open_tabs"]["tabs"][0]["customer_name"], "Chipo");
  EXPECT_EQ(day["open_tabs"]["tabs"][0]["unpaid_balance"], 6);
  EXPECT_EQ(day["open_tabs"]["tabs"][1]["id"], "t3");

  // Lager at 13:00 and Gin at 19:00. The removal of Wine falls on the next midnight, and a4 logs
  // an added order. ASSERT is used because the entries are indexed next, and indexing a constant
  // JSON array past its end is undefined.
  ASSERT_EQ(day["removals"]["count"], 2);
  EXPECT_EQ(day["removals"]["entries"][0]["details"], "Lager");
  EXPECT_EQ(day["removals"]["entries"][1]["user_name"], "Alice");

  // Money goes to whoever took it. Alice has p2, p3 and cart B, 1500 + 400 + 475 = 23.75; Bob has
  // p1 and cart A, 400 + 650 = 10.5. Together they make the day's 34.25 and its 5 transactions.
  ASSERT_EQ(day["staff"].size(), 2u);
  EXPECT_EQ(day["staff"][0]["user_name"], "Alice");
  EXPECT_EQ(day["staff"][0]["total"], 23.75);
  EXPECT_EQ(day["staff"][0]["transactions"], 3);
  EXPECT_EQ(day["staff"][1]["user_name"], "Bob");
  EXPECT_EQ(day["staff"][1]["total"], 10.5);
  EXPECT_EQ(day["staff"][1]["transactions"], 2);

  // The roof leaves p2, p3, cart B and the removal of Gin, all of them Alice's, so Bob drops out
  // of the staff list instead of appearing with zero.
  const auto roof = report("/reports/end-of-day?date=2026-04-14&bar_id=roof");
  EXPECT_EQ(roof["bar_id"], "roof");
  EXPECT_EQ(roof["takings"]["total"], 23.75);
  EXPECT_EQ(roof["open_tabs"]["count"], 0) << "t4 opened the next day";
  EXPECT_EQ(roof["removals"]["count"], 1);
  EXPECT_EQ(roof["staff"].size(), 1u);

  // Two days before the evening, when even t1 was not yet open. A day without sales answers with
  // zeros and an empty staff array, not null or an error.
  const auto quiet = report("/reports/end-of-day?date=2026-04-12");
  EXPECT_EQ(quiet["takings"]["transactions"], 0);
  EXPECT_EQ(quiet["open_tabs"]["count"], 0);
  EXPECT_EQ(quiet["staff"], nlohmann::json::array());
}

TEST_F(CashUp, TheEndOfDayListsThePriceOverridesOfItsDayAndBar) {
  // Bob's o1 in the default bar and Alice's o3 on the roof were charged below
  // their list price; o4 was too, the day before.
  for (const auto& [id, list_price, reason] :
       std::vector<std::tuple<std::string, int, std::string>>{
           {"o1", 300, "Staff drink"}, {"o3", 500, "Birthday"}, {"o4", 275, "Late"}}) {
    // The business id is needed in the WHERE because the other business has orders with the same
    // ids; its rows must stay without an override for the last check of this test.
    service_.execute("UPDATE orders SET list_price_cents = " + std::to_string(list_price) +
                     ", price_override_by = 'Sam', price_override_reason = '" + reason +
                     "' WHERE business_id = '" + admin_.business_id + "' AND id = '" + id + "'");
  }
  // auto copies the member out of the temporary report; a reference here would dangle once the
  // statement ends.
  const auto day = report("/reports/end-of-day?date=2026-04-14")["price_overrides"];
  // Prices are per unit, not per line: two Lagers show 3 and 2.5, not 6 and 5. Entries run by
  // time, and o4 is absent because it was sold on the 13th.
  EXPECT_EQ(day, nlohmann::json::parse(R"({"count": 2, "entries": [
      {"created_at": "2026-04-14T12:00:00.000Z", "user_name": "Bob", "drink_name": "Lager",
       "quantity": 2, "list_price": 3, "unit_price": 2.5, "reason": "Staff drink",
       "approved_by": "Sam"},
      {"created_at": "2026-04-14T18:00:00.000Z", "user_name": "Alice", "drink_name": "Gin",
       "quantity": 1, "list_price": 5, "unit_price": 4.75, "reason": "Birthday",
       "approved_by": "Sam"}]})"));
  const auto roof = report("/reports/end-of-day?date=2026-04-14&bar_id=roof")["price_overrides"];
  ASSERT_EQ(roof["count"], 1);
  EXPECT_EQ(roof["entries"][0]["reason"], "Birthday");
  // Called directly rather than through report(), which uses the first business's token.
  const auto other =
      service_.call(http::verb::get, "/reports/end-of-day?date=2026-04-14", other_.token);
  EXPECT_EQ(json_of(other)["price_overrides"]["count"], 0) << "another business's lines";
}

TEST_F(CashUp, BadDatesAndForeignBarsAreRefusedNamingTheField) {
  // 2026-02-30 has the right form but is no real date; the others have the parts in the wrong
  // order, a month without its zero, or a time after the date. End-of-day needs its date, whereas
  // takings answers without any.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"/reports/takings?from=2026-02-30", "from"},
      {"/reports/takings?to=14-04-2026", "to"},
      {"/reports/takings?from=2026-4-14", "from"},
      {"/reports/end-of-day", "date"},
      {"/reports/end-of-day?date=2026-04-14T00:00", "date"},
      {"/reports/end-of-day?date=2026-04-14&bar_id=nowhere", "bar_id"},
  };
  for (const auto& [target, field] : cases) {
    const Response response = service_.call(http::verb::get, target, admin_.token);
    EXPECT_EQ(response.result(), http::status::bad_request) << target;
    EXPECT_NE(message_of(response).find("Field " + field), std::string::npos) << response.body();
  }
}

TEST_F(CashUp, OnlyAdministratorsAndSupervisorsCloseTheDay) {
  const Account supervisor = service_.add_user(admin_.business_id, "supervisor");
  const Account bartender = service_.add_user(admin_.business_id, "bartender");
  // The end-of-day target carries a valid date, so that the bartender's 403 can come from the role
  // alone and the supervisor's 200 is possible.
  for (const std::string target : {"/reports/takings", "/reports/end-of-day?date=2026-04-14"}) {
    EXPECT_EQ(service_.call(http::verb::get, target, supervisor.token).result(), http::status::ok);
    EXPECT_EQ(service_.call(http::verb::get, target, bartender.token).result(),
              http::status::forbidden);
  }
}

}  // namespace
}  // namespace tapro
