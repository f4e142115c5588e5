// Payments over HTTP: partial payments, the payment that closes a tab, and
// what a closed tab refuses.
#include <gtest/gtest.h>

#include "support/counter_fixture.h"

namespace tapro {
namespace {

using testing::json_of;
using testing::message_of;

class Payments : public testing::CounterFixture {};

TEST_F(Payments, ATabClosesOnceItsPaymentsCoverItsTotal) {
  const std::string lager = seed_drink("Lager", 1000, 10);
  const std::string ann = seed_customer("Ann");
  const std::string tab = opened_tab(admin_, ann);
  const Response three = add(admin_, tab, lager, 3);
  const std::string order = json_of(three)["order"]["id"];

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

  const Response rest = pay(admin_, tab, 19.5, "airtel_money");
  ASSERT_EQ(rest.result(), http::status::created) << rest.body();
  EXPECT_EQ(message_of(rest), "Payment recorded - tab closed");
  const auto closed = json_of(rest)["tab"];
  EXPECT_EQ(closed["status"], "paid");
  EXPECT_EQ(closed["paid_amount"], 30);
  EXPECT_TRUE(closed["closed_at"].is_string());
  EXPECT_EQ(tabs(admin_).at(0)["unpaid_balance"], 0);

  for (const Response& refused :
       {pay(admin_, tab, 1), add(admin_, tab, lager), remove(admin_, tab, order)}) {
    EXPECT_EQ(refused.result(), http::status::conflict);
    EXPECT_EQ(message_of(refused), "This tab is not open");
  }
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
  EXPECT_EQ(json_of(paid)["tab"]["paid_amount"], 20);
  EXPECT_EQ(tabs(admin_).at(0)["unpaid_balance"], 0);
}

}  // namespace
}  // namespace tapro
