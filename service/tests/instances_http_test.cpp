// Several service instances on one database, as behind a load balancer:
// what one instance commits reaches the others' streams and caches, a
// repeated write applies once whichever instance it reaches, concurrent
// writers on both keep money and stock exact, and the limits on failed
// sign-ins count together and outlive a restart. Two instances share one
// database only on PostgreSQL; a restart is the same on both stores.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <mutex>
#include <set>
#include <thread>

#include "operators/first_operator.h"
#include "store/open_database.h"
#include "support/child_process.h"
#include "support/counter_fixture.h"
#include "support/event_stream.h"

namespace tapro {
namespace {

using testing::Account;
using testing::EventStream;
using testing::json_of;
using testing::TestService;

// Runs two instances, service_ and other_, on one database, and mostly writes through one while
// watching the answers, lists or event streams of the other. The fixture skips its tests on
// SQLite, so their bodies can use other_ without checking it. Tests with many threads join them
// all before they compare answers, rows, totals and stock. The last two tests do without the
// fixture and run on either store: one starts four connections at once, the other replaces an
// instance by its successor. kWait bounds how long a test waits for a stream.
constexpr auto kWait = std::chrono::seconds(5);

class Instances : public testing::CounterFixture {
 protected:
  // GTEST_SKIP returns from SetUp and keeps the test body from running, so other_ may stay null on
  // SQLite.
  void SetUp() override {
    if (!testing::testing_postgresql()) GTEST_SKIP() << "one SQLite file serves one process";
    other_ = service_.another_instance();
  }

  // Orders one drink through the chosen instance. With the quantity fixed at 1, each order that
  // succeeds takes one from stock, so tests can compare the number of orders with the stock
  // directly.
  Response add_on(TestService& instance, const Account& who, const std::string& tab_id,
                  const std::string& drink_id, const testing::Headers& headers = {}) {
    return instance.call(http::verb::post, "/tabs/" + tab_id + "/orders", who.token,
                         {{"drink_id", drink_id}, {"quantity", 1}}, headers);
  }

  // As a member of the derived class it is destroyed before the inherited service_ it was made
  // from.
  std::unique_ptr<TestService> other_;
};

TEST_F(Instances, AnOrderWrittenThroughOneReachesAStreamHeldOnTheOther) {
  const std::string lager = seed_drink("Lager", 250, 10);
  // The stream is opened before the tab, so that the tab's commit happens while the other instance
  // already has a listener.
  EventStream stream(other_->port(), admin_.token);
  ASSERT_EQ(stream.status(), http::status::ok);

  const std::string tab = opened_tab(admin_, seed_customer("Ann"));
  // The customer is seeded after the stream opened, yet the first data read must be tab_created: a
  // new customer puts no data of its own on the stream.
  const auto created = stream.next_data(kWait);
  ASSERT_TRUE(created);
  EXPECT_EQ(nlohmann::json::parse(*created)["type"], "tab_created");
  EXPECT_EQ(nlohmann::json::parse(*created)["tab_id"], tab);

  ASSERT_EQ(add(admin_, tab, lager).result(), http::status::created);
  const auto updated = stream.next_data(kWait);
  ASSERT_TRUE(updated);
  EXPECT_EQ(nlohmann::json::parse(*updated)["type"], "tab_updated");
}

// The query that ends the connections leaves out its own through pg_backend_pid(), as its text
// contains the searched words too. At least two rows must come back, one listener for each
// instance; with fewer, the other instance might have kept its connection and the rest would prove
// nothing.
TEST_F(Instances, StreamsOpenAnewOnceTheListeningConnectionIsBackAndHearAgain) {
  const std::string lager = seed_drink("Lager", 250, 100);
  const std::string tab = opened_tab(admin_, seed_customer("Ann"));
  EventStream stream(other_->port(), admin_.token);
  ASSERT_EQ(stream.status(), http::status::ok);
  // The server ends every instance's listening connection, as a restart of
  // PostgreSQL or a broken network would: those of this test's database
  // only, since the tests run beside each other on one server.
  ASSERT_GE(service_.database()
                .query("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                       "WHERE query LIKE 'LISTEN %' AND pid <> pg_backend_pid() "
                       "AND datname = current_database() "
                       "AND application_name = current_setting('application_name')")
                .size(),
            2u);
  // What is committed meanwhile does not reach the streams of an instance
  // that is away, so once back it ends them, for their clients to read afresh.
  const auto deadline = std::chrono::steady_clock::now() + kWait;
  // Frames that still arrive are read and dropped in steps of at most 100 ms, so the end of the
  // stream is noticed soon and the deadline is still kept.
  while (!stream.ended() && std::chrono::steady_clock::now() < deadline) {
    stream.next_frame(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(stream.ended());

  EventStream again(other_->port(), admin_.token);
  ASSERT_EQ(again.status(), http::status::ok);
  std::optional<std::string> heard;
  // A new order is written for each try, so the test does not hang on one notification being
  // heard. Twenty tries of 250 ms make up to 5 seconds of listening, and the stock of 100 covers
  // them all.
  for (int attempt = 0; attempt < 20 && !heard; ++attempt) {
    ASSERT_EQ(add(admin_, tab, lager).result(), http::status::created);
    heard = again.next_data(std::chrono::milliseconds(250));
  }
  ASSERT_TRUE(heard);
  EXPECT_EQ(nlohmann::json::parse(*heard)["type"], "tab_updated");
}

TEST_F(Instances, OneIdempotencyKeySentToBothAppliesOnce) {
  const std::string lager = seed_drink("Lager", 250, 10);
  const std::string tab = opened_tab(admin_, seed_customer("Ann"));
  // Both requests carry the same key and the same body; they differ just in the instance they
  // reach.
  const testing::Headers key{{"Idempotency-Key", "till-3-entry-41"}};

  const Response first = add_on(service_, admin_, tab, lager, key);
  const Response repeat = add_on(*other_, admin_, tab, lager, key);
  ASSERT_EQ(first.result(), http::status::created) << first.body();
  EXPECT_EQ(repeat.result(), first.result());
  // The same order id shows that the repeat was given the first result and not a second order. One
  // row and a stock of 10 - 1 = 9 confirm it in the data.
  EXPECT_EQ(json_of(repeat)["order"]["id"], json_of(first)["order"]["id"]);
  EXPECT_EQ(count_rows("orders"), 1);
  EXPECT_EQ(stock_of(lager), 9);
}

TEST_F(Instances, FiftyWritersSplitOverBothKeepTotalsAndStockExact) {
  const std::string lager = seed_drink("Lager", 125, 100);
  const std::string tab = opened_tab(admin_, seed_customer("Ann"));
  // The vector has its full size before any thread starts and each thread writes its own element,
  // so no lock is needed.
  std::vector<http::status> answers(50);
  std::vector<std::thread> writers;
  for (std::size_t index = 0; index < answers.size(); ++index) {
    TestService& instance = index % 2 ? *other_ : service_;
    // index is captured by value, because the loop goes on changing it while the threads run.
    writers.emplace_back(
        [&, index] { answers[index] = add_on(instance, admin_, tab, lager).result(); });
  }
  for (auto& writer : writers) writer.join();

  EXPECT_EQ(std::count(answers.begin(), answers.end(), http::status::created), 50);
  // 50 orders at 1.25 make 62.5: the price is seeded in hundredths, while the answer gives the
  // total in whole units. A lost update would leave the total too low or the stock above 50.
  EXPECT_EQ(tab_orders(admin_, tab)["tab"]["total_amount"], 62.5);
  EXPECT_EQ(stock_of(lager), 50);
  EXPECT_EQ(count_rows("orders"), 50);
}

TEST_F(Instances, TwoOpeningOneCustomersTabAtOnceGetOneTab) {
  const std::string customer = seed_customer("Ann");
  std::vector<Response> answers(10);
  std::vector<std::thread> openers;
  for (std::size_t index = 0; index < answers.size(); ++index) {
    // Odd openers use the other instance, five on each, so a lock held inside one process would
    // not be enough to pass.
    TestService& instance = index % 2 ? *other_ : service_;
    openers.emplace_back([&, index] {
      answers[index] = instance.call(http::verb::post, "/customers/" + customer + "/open-tab",
                                     admin_.token, nlohmann::json::object());
    });
  }
  for (auto& opener : openers) opener.join();
  std::set<std::string> tab_ids;
  // The answers that are not a 201 must carry a tab id as well, or reading it would throw.
  // Collected in a set, ten equal ids shrink to one.
  for (const auto& answer : answers)
    tab_ids.insert(json_of(answer)["tab"]["id"].get<std::string>());
  EXPECT_EQ(std::count_if(
                answers.begin(), answers.end(),
                [](const Response& answer) { return answer.result() == http::status::created; }),
            1);
  EXPECT_EQ(tab_ids.size(), 1u) << "every refusal names the one tab opened";
  EXPECT_EQ(count_rows("tabs"), 1);
}

TEST_F(Instances, AUserDeletedThroughOneIsRefusedAtOnceByTheOther) {
  const Account bartender = service_.add_user(admin_.business_id, "bartender");
  // The other instance has the session and the list in memory.
  for (int read = 0; read < 2; ++read) {
    ASSERT_EQ(other_->call(http::verb::get, "/drinks", bartender.token).result(), http::status::ok);
  }
  // The stream is held with the bartender's own token, so it has to end along with the account.
  EventStream stream(other_->port(), bartender.token);
  ASSERT_EQ(stream.status(), http::status::ok);

  ASSERT_EQ(service_.call(http::verb::delete_, "/users/" + bartender.id, admin_.token).result(),
            http::status::ok);
  // The other instance hears of the deletion when it commits, a notification
  // away: well under a second, where its cache would keep the session for 5.
  const auto deleted_at = std::chrono::steady_clock::now();
  // Asks again without a pause until the session is refused or a second has passed. That bound
  // lies below the cache's 5 seconds, so a session that merely expired there cannot pass for one
  // that was dropped.
  while (other_->call(http::verb::get, "/drinks", bartender.token).result() == http::status::ok &&
         std::chrono::steady_clock::now() - deleted_at < std::chrono::seconds(1)) {
  }
  EXPECT_EQ(other_->call(http::verb::get, "/drinks", bartender.token).result(),
            http::status::unauthorized);
  // next_frame gives nothing both when the stream ends and when the wait runs out, so ended() is
  // asked afterwards to tell the two apart.
  while (stream.next_frame(kWait)) {
  }
  EXPECT_TRUE(stream.ended());
}

TEST_F(Instances, AListKeptByOneIsReadAgainAfterAWriteThroughTheOther) {
  const std::string lager = seed_drink("Lager", 250, 10);
  const auto stock_seen = [&] {
    return json_of(other_->call(http::verb::get, "/drinks", admin_.token))[0]["stock"];
  };
  // This read makes the other instance keep a list showing 10; without it the later read would
  // have no old list to get wrong.
  EXPECT_EQ(stock_seen(), 10);
  const std::string tab = opened_tab(admin_, seed_customer("Ann"));
  ASSERT_EQ(add(admin_, tab, lager).result(), http::status::created);
  // Nothing is polled here: the first read after the order was answered must already show 9.
  EXPECT_EQ(stock_seen(), 9);
}

TEST_F(Instances, FailedSignInsCountTogether) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    // Attempts 0, 2 and 4 go to service_ and 1 and 3 to other_. Neither sees five failures by
    // itself, so the limit can be reached only by counting them together.
    TestService& instance = attempt % 2 ? *other_ : service_;
    EXPECT_EQ(instance
                  .call(http::verb::post, "/auth/login", "",
                        {{"username", admin_.username}, {"password", "wrong"}})
                  .result(),
              http::status::unauthorized);
  }
  // The password is right this time, so a 429 shows that the limit is applied before the sign-in
  // can succeed, and on both instances.
  for (TestService* instance : {&service_, other_.get()}) {
    EXPECT_EQ(instance
                  ->call(http::verb::post, "/auth/login", "",
                         {{"username", admin_.username}, {"password", admin_.password}})
                  .result(),
              http::status::too_many_requests);
  }
}

TEST_F(Instances, KillingOneMidWriteLosesNoAcknowledgedWrite) {
  const std::string lager = seed_drink("Lager", 250, 100000);
  const std::string tab = opened_tab(admin_, seed_customer("Ann"));
  // This instance is a process of its own, since SIGKILL sent to the test's process would end the
  // test as well. Port 0 lets the system pick a free port, which the start line then tells.
  testing::ChildProcess killed(
      TAPRO_SERVICE_BINARY,
      {"--listen", "127.0.0.1:0", "--database", service_.database_location().target,
       "--operator-password", "operator password for the test"});
  const unsigned short port = testing::port_from_start_line(killed.read_line());

  std::mutex mutex;
  std::vector<std::string> acknowledged;
  // Set by the first till whose request fails to go through, which stops the others too.
  std::atomic<bool> gone = false;
  std::vector<std::thread> tills;
  for (int till = 0; till < 8; ++till) {
    tills.emplace_back([&] {
      while (!gone) {
        try {
          const Response added = testing::send_request(
              port, http::verb::post, "/tabs/" + tab + "/orders",
              {{"Authorization", "Bearer " + admin_.token}, {"Content-Type", "application/json"}},
              R"({"drink_id": ")" + lager + R"(", "quantity": 1})");
          // An order counts as acknowledged only once its 201 has arrived. The lock is taken after
          // that, so the tills send at the same time and wait for each other just to note an id.
          if (added.result() != http::status::created) continue;
          const std::lock_guard lock(mutex);
          acknowledged.push_back(json_of(added)["order"]["id"]);
        } catch (const std::exception&) {
          gone = true;
        }
      }
    });
  }
  // Waits for 50 acknowledged orders so that the kill strikes while eight tills are writing. The
  // lock is let go on each turn; held throughout, it would keep the tills from adding any.
  while (true) {
    const std::lock_guard lock(mutex);
    if (acknowledged.size() >= 50) break;
  }
  killed.send_signal(SIGKILL);
  for (auto& till : tills) till.join();
  killed.wait();

  for (const std::string& order : acknowledged) {
    EXPECT_EQ(service_.database().query("SELECT 1 FROM orders WHERE id = ?", {order}).size(), 1u)
        << order;
  }
  // Whatever committed after the last answer, nothing is half done.
  const std::int64_t orders = count_rows("orders");
  // There may be more orders than acknowledged ones, as one can commit while its answer is lost in
  // the kill.
  EXPECT_GE(orders, static_cast<std::int64_t>(acknowledged.size()));
  // Total and stock must match the rows, not the answers: with 53 orders the total is 132.5 and
  // the stock 99,947.
  EXPECT_EQ(tab_orders(admin_, tab)["tab"]["total_amount"], orders * 2.5);
  EXPECT_EQ(stock_of(lager), 100000 - orders);
}

// On either store: instances started together make one first operator.
TEST(StartingTogether, MakesOneFirstOperator) {
  testing::TestService service;
  std::vector<std::unique_ptr<Database>> connections;
  for (int instance = 0; instance < 4; ++instance) {
    // Each start gets a connection of its own, as separate instances would have, so they meet only
    // in the database.
    connections.push_back(open_database(service.database_location()));
  }
  std::vector<std::thread> starts;
  std::atomic<int> failures = 0;
  for (auto& connection : connections) {
    // The init capture binds each thread to its own database, as the loop variable is gone by the
    // time the thread may run.
    starts.emplace_back([&, &database = *connection] {
      try {
        ensure_first_operator(database, service.context().hasher, "operator",
                              "chosen operator password", service.context().clock());
      } catch (const std::exception&) {
        // An exception that left a thread would end the whole test program, so it is counted here
        // and checked after the join.
        ++failures;
      }
    });
  }
  for (auto& start : starts) start.join();
  // Starts that find the operator already made must carry on without an error, not merely avoid
  // making a second one.
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(service.database().query("SELECT COUNT(*) FROM operators").front().integer(0), 1);
}

// On either store: what the limits counted is still there after a restart.
TEST(Restarts, FailedSignInsAreStillCountedAfterARestart) {
  auto first = std::make_unique<TestService>();
  const Account admin = first->add_business("Blue Lagoon");
  for (int attempt = 0; attempt < 5; ++attempt) {
    first->call(http::verb::post, "/auth/login", "",
                {{"username", admin.username}, {"password", "wrong"}});
  }
  // The successor is made from the first instance, so it has to exist before the first is let go.
  // After the reset, the five failures can come only from what was stored.
  auto restarted = first->another_instance();
  first.reset();
  EXPECT_EQ(restarted
                ->call(http::verb::post, "/auth/login", "",
                       {{"username", admin.username}, {"password", admin.password}})
                .result(),
            http::status::too_many_requests);
}

}  // namespace
}  // namespace tapro
