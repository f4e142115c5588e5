// Payments over HTTP: partial payments, the payment that closes a tab, and
// what a closed tab refuses.
#include <gtest/gtest.h>

#include "support/counter_fixture.h"

namespace tapro {
namespace {

using testing::json_of;
using testing::message_of;

// Adds nothing to the base fixture. Unlike the orders tests, no tab is open at the start, so each
// test opens its own.
class Payments : public testing::CounterFixture {};

TEST_F(Payments, ATabClosesOnceItsPaymentsCoverItsTotal) {
  const std::string lager = seed_drink("Lager", 1000, 10);
  const std::string ann = seed_customer("Ann");
  const std::string tab = opened_tab(admin_, ann);
  // 3 x 10.00 = 30.00 to pay.
  const Response three = add(admin_, tab, lager, 3);
  const std::string order = json_of(three)["order"]["id"];

  // Part of the total: the tab stays open with 30.00 - 10.50 = 19.50 owing.
  const Response part = pay(admin_, tab, 10.5);
  ASSERT_EQ(part.result(), http::status::created) << part.body();
  EXPECT_EQ(message_of(part), "Payment recorded");
  EXPECT_EQ(json_of(part)["tab"]["status"], "open");
  EXPECT_EQ(json_of(part)["tab"]["paid_amount"], 10.5);
  const auto payment = json_of(part)["payment"];
  EXPECT_EQ(payment["tab_id"], tab);
  EXPECT_EQ(payment["amount"], 10.5);
  EXPECT_EQ(payment["payment_method"], "cash");
  EXPECT_EQ(payment["created_by"], admin_.id);
  EXPECT_FALSE(payment["id"].get<std::string>().empty());
  EXPECT_EQ(tabs(admin_).at(0)["unpaid_balance"], 19.5);

  // 10.50 + 19.50 meets the total exactly, which is enough to close the tab.
  const Response rest = pay(admin_, tab, 19.5, "airtel_money");
  ASSERT_EQ(rest.result(), http::status::created) << rest.body();
  EXPECT_EQ(message_of(rest), "Payment recorded - tab closed");
  const auto closed = json_of(rest)["tab"];
  EXPECT_EQ(closed["status"], "paid");
  EXPECT_EQ(closed["paid_amount"], 30);
  EXPECT_TRUE(closed["closed_at"].is_string());
  // A paid tab stays in the list, with nothing owing.
  EXPECT_EQ(tabs(admin_).at(0)["unpaid_balance"], 0);

  // The three requests are sent, in this order, while the list is being built; the loop only
  // checks their answers.
  for (const Response& refused :
       {pay(admin_, tab, 1), add(admin_, tab, lager), remove(admin_, tab, order)}) {
    EXPECT_EQ(refused.result(), http::status::conflict);
    EXPECT_EQ(message_of(refused), "This tab is not open");
  }
  // 10 - 3 = 7: the refused add took no stock and the refused removal returned none.
  EXPECT_EQ(stock_of(lager), 7);
  EXPECT_EQ(count_rows("payments"), 2);
  EXPECT_EQ(tab_orders(admin_, tab)["tab"]["paid_amount"], 30);
}

TEST_F(Payments, PayingMoreThanTheBalanceClosesTheTabAndKeepsTheAmount) {
  const std::string tab = opened_tab(admin_, seed_customer("Ann"));
  added_order(admin_, tab, seed_drink("Lager", 1250, 10));
  const Response paid = pay(admin_, tab, 20, "card");
  ASSERT_EQ(paid.result(), http::status::created);
  EXPECT_EQ(json_of(paid)["tab"]["status"], "paid");
  // The tab's total is 12.50, but the full 20.00 is kept as paid, and the balance below stops at 0
  // instead of going to -7.50.
  EXPECT_EQ(json_of(paid)["tab"]["paid_amount"], 20);
  EXPECT_EQ(tabs(admin_).at(0)["unpaid_balance"], 0);
}

// Each tab may be overpaid, so the money fields' cap is what keeps a day's
// sums within 64 bits: a hundred tabs overpaid by the most a till may send
// still add up exactly, and a larger amount is refused wherever money
// enters.
TEST_F(Payments, TheLargestAmountsStillAddUpExactlyAndLargerOnesAreRefused) {
  const auto bartender = service_.add_user(admin_.business_id, "bartender");
  // Stock of 1000 covers the hundred single adds.
  const std::string lager = seed_drink("Lager", 1000, 1000);
  for (int guest = 0; guest < 100; ++guest) {
    const std::string tab = opened_tab(bartender, seed_customer("Guest " + std::to_string(guest)));
    added_order(bartender, tab, lager);
    // Each tab owes 10.00 and is paid 1e9, the largest amount the fields accept.
    ASSERT_EQ(pay(bartender, tab, 1e9).result(), http::status::created);
  }
  const Response takings = service_.call(http::verb::get, "/reports/takings", admin_.token);
  ASSERT_EQ(takings.result(), http::status::ok) << takings.body();
  // 100 x 1e9 = 1e11, or 1e13 in cents: far inside 64 bits and still exact as a double. The total
  // follows what was paid, not the 1000.00 that was ordered.
  EXPECT_EQ(json_of(takings)["total"], 1e11);

  // The oversized payments need a tab that is still open, or they would be refused as a conflict
  // before showing anything about the amount.
  const std::string open = opened_tab(bartender, seed_customer("Last guest"));
  // One cent over the cap is enough to be refused. The drink price and the customer's unpaid limit
  // are held to the same range as payments.
  const std::vector<std::pair<Response, std::string>> refused{
      {pay(bartender, open, 1e9 + 0.01), "Field amount"},
      {pay(bartender, open, 1e12), "Field amount"},
      {service_.call(http::verb::post, "/drinks", admin_.token,
                     {{"name", "Gold"}, {"price", 1e12}, {"category", "Spirits"}}),
       "Field price"},
      {service_.call(http::verb::post, "/customers", bartender.token,
                     {{"name", "Big spender"}, {"max_unpaid_limit", 1e12}}),
       "Field max_unpaid_limit"},
  };
  for (const auto& [response, field] : refused) {
    EXPECT_EQ(response.result(), http::status::bad_request) << response.body();
    EXPECT_NE(message_of(response).find(field + " must be a number from 0 to 1000000000"),
              std::string::npos)
        << message_of(response);
  }
  // The hundred accepted payments and none of the refused ones.
  EXPECT_EQ(count_rows("payments"), 100);
}

}  // namespace
}  // namespace tapro
