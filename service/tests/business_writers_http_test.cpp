// Writers of different businesses on PostgreSQL: one business's writes wait
// only for that business's open writes, never for another's, while a write
// that may change anything (an operator's) waits for every business; and one
// client-made id claimed by two businesses at once goes to one of them, on
// either store.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "store/open_database.h"
#include "support/counter_fixture.h"

namespace tapro {
namespace {

using std::chrono::milliseconds;
using testing::Account;

constexpr auto kWait = std::chrono::seconds(10);

class BusinessWriters : public testing::CounterFixture {
 protected:
  BusinessWriters() : other_(service_.add_business("Harbour Bar")) {
    // Reads first, so that each session is in memory before its writes.
    for (const Account* who : {&admin_, &other_})
      service_.call(http::verb::get, "/bars", who->token);
  }

  std::future<Response> add_customer_later(const Account& who, const std::string& name) {
    return std::async(std::launch::async, [this, &who, name] {
      return service_.call(http::verb::post, "/customers", who.token, {{"name", name}});
    });
  }

  Account other_;
};

TEST_F(BusinessWriters, AnotherBusinessWritesWhileOneBusinessWriteIsOpen) {
  if (!testing::testing_postgresql()) GTEST_SKIP() << "SQLite has one writer for every business";
  // A write of the first business, held open from outside the service.
  auto holder = open_database(service_.database_location());
  holder->begin_business_write(admin_.business_id);
  holder->query("SELECT 1");

  auto waiting = add_customer_later(admin_, "Ann");
  const Response other = add_customer_later(other_, "Bob").get();
  EXPECT_EQ(other.result(), http::status::created) << other.body();
  EXPECT_EQ(waiting.wait_for(milliseconds(300)), std::future_status::timeout);

  holder->rollback();
  ASSERT_EQ(waiting.wait_for(kWait), std::future_status::ready);
  EXPECT_EQ(waiting.get().result(), http::status::created);
}

TEST_F(BusinessWriters, AWriteThatMayChangeAnythingWaitsForEveryBusiness) {
  if (!testing::testing_postgresql()) GTEST_SKIP() << "SQLite has one writer for every business";
  const std::string console = service_.add_operator("operator", "operator password");
  auto holder = open_database(service_.database_location());
  holder->begin_business_write(admin_.business_id);
  holder->query("SELECT 1");

  auto renaming = std::async(std::launch::async, [&] {
    return service_.call(http::verb::put, "/super-admin/businesses/" + other_.business_id, console,
                         {{"name", "Harbour Bar and Grill"}});
  });
  EXPECT_EQ(renaming.wait_for(milliseconds(300)), std::future_status::timeout);

  holder->rollback();
  ASSERT_EQ(renaming.wait_for(kWait), std::future_status::ready);
  EXPECT_EQ(renaming.get().result(), http::status::ok);
}

// Each round, both businesses send a customer with one new id at the same
// moment: exactly one of them keeps it, the other hears whose it is not.
TEST_F(BusinessWriters, OneClientMadeIdClaimedByTwoBusinessesAtOnceGoesToOne) {
  for (int round = 0; round < 20; ++round) {
    const std::string id = "shared-" + std::to_string(round);
    std::promise<void> go;
    std::shared_future<void> started = go.get_future().share();
    const auto claim = [&](const Account& who) {
      return std::async(std::launch::async, [&, started] {
        started.wait();
        return service_.call(http::verb::post, "/customers", who.token,
                             {{"id", id}, {"name", "Table " + std::to_string(round)}});
      });
    };
    auto ours = claim(admin_);
    auto theirs = claim(other_);
    go.set_value();
    const http::status first = ours.get().result(), second = theirs.get().result();
    EXPECT_EQ((first == http::status::created) + (second == http::status::created), 1)
        << "round " << round << ": " << first << " and " << second;
    EXPECT_EQ((first == http::status::conflict) + (second == http::status::conflict), 1)
        << "round " << round;
  }
  EXPECT_EQ(service_.database()
                .query("SELECT COUNT(*) FROM customers WHERE id LIKE 'shared-%'")
                .front()
                .integer(0),
            20);
}

}  // namespace
}  // namespace tapro
