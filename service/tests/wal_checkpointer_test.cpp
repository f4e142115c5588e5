// Checkpoints left to the checkpointer's thread: the log stays bounded under
// a long run of commits, the restart gets its turn before writers that keep
// coming, the thread ends with its owner, and a killed service keeps every
// write it answered.
#include "store/wal_checkpointer.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <array>
#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "store/sqlite_database.h"
#include "support/child_process.h"
#include "support/http_client.h"
#include "support/temporary_folder.h"

namespace tapro {
namespace {

using testing::TemporaryFolder;

// The log's checkpoint sequence number (its header's bytes 12 to 15, big
// endian), which goes up each time the log starts again from its beginning.
std::uint32_t log_restarts(const std::string& path) {
  std::ifstream log(path + "-wal", std::ios::binary);
  std::array<unsigned char, 16> header{};
  if (!log.read(reinterpret_cast<char*>(header.data()), header.size())) return 0;
  return std::uint32_t{header[12]} << 24 | std::uint32_t{header[13]} << 16 |
         std::uint32_t{header[14]} << 8 | header[15];
}

// Under commits that never pause the log is never copied whole between two
// of them, so it only stays bounded if the checkpointer's restart gets in
// between. How far the log grows meanwhile depends on how soon the machine
// runs the checkpointer's thread; that it starts again, round after round
// while the writer keeps on, does not.
TEST(WalCheckpointer, KeepsTheLogBoundedUnderManyCommits) {
  TemporaryFolder folder;
  const std::string path = (folder.path() / "tapro.db").string();
  auto write_lock = std::make_shared<WriteLock>();
  WalCheckpointer checkpointer(path, write_lock, {.wake_frames = 32, .restart_frames = 128});
  SqliteDatabase writer(path, write_lock, &checkpointer);
  writer.execute("CREATE TABLE lines (id INTEGER PRIMARY KEY, body TEXT NOT NULL)");

  constexpr std::uint32_t kRounds = 3;
  const std::uint32_t first = log_restarts(path);
  std::atomic<bool> enough = false;
  int commits = 0;
  std::thread writing([&] {
    while (!enough) {
      WriteTransaction transaction(writer);
      writer.execute("INSERT INTO lines (body) VALUES (?)", {std::string(2048, 'x')});
      transaction.commit();
      ++commits;
    }
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (log_restarts(path) - first < kRounds && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const std::uint32_t restarts = log_restarts(path) - first;
  enough = true;
  writing.join();
  EXPECT_GE(restarts, kRounds) << "the log did not start again under " << commits << " commits";
  EXPECT_EQ(writer.query("SELECT COUNT(*) FROM lines").front().integer(0), commits);
}

TEST(WriteLock, ARestartWaitingGoesBeforeWritersThatCameAfterIt) {
  WriteLock lock;
  std::mutex order_mutex;
  std::vector<std::string> order;
  const auto took = [&](const std::string& who) {
    const std::lock_guard guard(order_mutex);
    order.push_back(who);
  };
  lock.lock();  // a write under way
  std::thread restart([&] {
    lock.lock_first();
    took("restart");
    lock.unlock();
  });
  // Waiting is not observable from outside: give each a generous moment to
  // start waiting, in this order.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::thread next_writer([&] {
    const std::lock_guard writing(lock);
    took("writer");
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  lock.unlock();
  restart.join();
  next_writer.join();
  EXPECT_EQ(order, (std::vector<std::string>{"restart", "writer"}));
}

TEST(WalCheckpointer, AKilledServiceKeepsEveryAnsweredWrite) {
  TemporaryFolder folder;
  const auto database = (folder.path() / "tapro.db").string();
  constexpr int kPlans = 200;
  {
    testing::ChildProcess service(TAPRO_SERVICE_BINARY,
                                  {"--listen", "127.0.0.1:0", "--database", "sqlite:" + database,
                                   "--operator-password", "chosen operator password"});
    const unsigned short port = testing::port_from_start_line(service.read_line());
    const testing::Headers json{{"Content-Type", "application/json"}};
    const auto login =
        testing::send_request(port, http::verb::post, "/super-admin/login", json,
                              R"({"username":"operator","password":"chosen operator password"})");
    ASSERT_EQ(login.result(), http::status::ok) << login.body();
    const std::string token = nlohmann::json::parse(login.body()).at("token");
    testing::Headers headers = json;
    headers.emplace_back("Authorization", "Bearer " + token);
    for (int n = 0; n < kPlans; ++n) {
      const nlohmann::json plan{{"name", "Plan " + std::to_string(n)},
                                {"price", 10},
                                {"billing_period", "monthly"},
                                {"max_bars", 1},
                                {"max_users", 1},
                                {"max_drinks", 10},
                                {"is_active", true}};
      ASSERT_EQ(
          testing::send_request(port, http::verb::post, "/super-admin/plans", headers, plan.dump())
              .result(),
          http::status::created);
    }
    service.send_signal(SIGKILL);
    service.wait();
  }
  SqliteDatabase reopened(database);
  EXPECT_EQ(reopened.query("SELECT COUNT(*) FROM plans").front().integer(0), kPlans);
}

}  // namespace
}  // namespace tapro
