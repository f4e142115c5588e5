// Many terminals at once: concurrent requests on separate connections leave
// exact totals and stock, and never two open tabs for one customer and date.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <thread>

#include "support/counter_fixture.h"

namespace tapro {
namespace {

using testing::Account;
using testing::json_of;

// Fires batches of requests from many threads at one service and then checks the sums they leave
// behind. Each test builds a list of closures that write their answers into preallocated slots,
// passes it to run_together, and reads the slots only after that returns. Since every closure has
// its own slot, the tests need no locks of their own.
class Concurrency : public testing::CounterFixture {
 protected:
  // Runs every task at once, each on its own thread (and so its own connection).
  static void run_together(const std::vector<std::function<void()>>& tasks) {
    std::vector<std::thread> threads;
    for (const auto& task : tasks) threads.emplace_back(task);
    // The tasks hold references to the caller's locals, so all threads must end before this
    // returns.
    for (auto& thread : threads) thread.join();
  }
};

// Twenty adds at 1.25 make 25 and take the stock from 100 to 80. The second round adds twenty more
// while removing the first twenty, so both figures must end where they began.
TEST_F(Concurrency, AddsAndRemovalsAtOnceLeaveExactTotalsAndStock) {
  const std::string lager = seed_drink("Lager", 125, 100);
  const std::string tab = opened_tab(admin_, seed_customer("Ann"));
  const Account bartender = service_.add_user(admin_.business_id, "bartender");

  std::vector<std::string> first_orders(20);
  std::vector<std::function<void()>> adds;
  for (auto& order : first_orders) {
    adds.push_back([&] { order = json_of(add(bartender, tab, lager))["order"]["id"]; });
  }
  run_together(adds);
  EXPECT_EQ(tab_orders(admin_, tab)["tab"]["total_amount"], 25);
  EXPECT_EQ(stock_of(lager), 80);

  std::vector<int> statuses(40);
  std::vector<std::function<void()>> mixed;
  for (int i = 0; i < 20; ++i) {
    // i is copied because the closures run after the loop has moved on. Adds fill slots 0 to 19
    // and removals 20 to 39.
    mixed.push_back([&, i] { statuses[i] = add(admin_, tab, lager).result_int(); });
    mixed.push_back(
        [&, i] { statuses[20 + i] = remove(bartender, tab, first_orders[i]).result_int(); });
  }
  run_together(mixed);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(statuses[i], 201);
    EXPECT_EQ(statuses[20 + i], 200);
  }
  const auto details = tab_orders(admin_, tab);
  EXPECT_EQ(details["tab"]["total_amount"], 25);
  EXPECT_EQ(details["orders"].size(), 20u);
  EXPECT_EQ(stock_of(lager), 80);
}

// Adds that share a commit each read the tab after the ones before them: the
// totals they answer are every running total once.
TEST_F(Concurrency, AddsAtOnceEachAnswerTheTabAsTheirLineLeftIt) {
  const std::string lager = seed_drink("Lager", 125, 100);
  const std::string tab = opened_tab(admin_, seed_customer("Ann"));
  std::vector<double> totals(20);
  std::vector<std::function<void()>> adds;
  for (double& total : totals) {
    adds.push_back([&] { total = json_of(add(admin_, tab, lager))["tab"]["total_amount"]; });
  }
  run_together(adds);
  // Threads finish in no fixed order, so the totals are sorted into 1.25, 2.50 and so on up to 25.
  // Multiples of 1.25 are exact in binary, which allows comparing doubles with equality.
  std::sort(totals.begin(), totals.end());
  for (std::size_t n = 0; n < totals.size(); ++n) EXPECT_EQ(totals[n], 1.25 * (n + 1)) << n;
}

// Twenty adds compete for 5 in stock: five succeed, fifteen get 409, and the tab owes 5 times
// 2.50, or 12.50.
TEST_F(Concurrency, RacingAddsNeverSellMoreThanTheStock) {
  const std::string lager = seed_drink("Lager", 250, 5);
  const std::string tab = opened_tab(admin_, seed_customer("Ann"));
  std::vector<int> statuses(20);
  std::vector<std::function<void()>> adds;
  for (int& status : statuses) {
    adds.push_back([&] { status = add(admin_, tab, lager).result_int(); });
  }
  run_together(adds);
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 201), 5);
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 409), 15);
  EXPECT_EQ(stock_of(lager), 0);
  EXPECT_EQ(tab_orders(admin_, tab)["tab"]["total_amount"], 12.5);
}

TEST_F(Concurrency, TerminalsOpeningOneCustomersTabAtOnceGetOneTab) {
  const std::string ann = seed_customer("Ann");
  std::vector<Response> answers(10);
  std::vector<std::function<void()>> opens;
  for (auto& answer : answers) opens.push_back([&] { answer = open_tab(admin_, ann); });
  run_together(opens);
  std::set<std::string> tab_ids;
  int created = 0;
  for (const auto& answer : answers) {
    created += answer.result() == http::status::created;
    // Read from refusals as well as from the one success, so an answer without a tab id fails the
    // test here.
    tab_ids.insert(json_of(answer)["tab"]["id"].get<std::string>());
  }
  EXPECT_EQ(created, 1);
  EXPECT_EQ(tab_ids.size(), 1u) << "every refusal names the one tab opened";
  EXPECT_EQ(tabs(admin_).size(), 1u);
}

}  // namespace
}  // namespace tapro
