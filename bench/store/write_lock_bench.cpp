// Concurrent writers on one SQLite file, as the service's database workers
// are: WRITERS threads, each with its own connection, run short write
// transactions (read a counter, add an entry, raise the counter) for SECONDS
// seconds; first with SQLite's busy timeout alone deciding who writes next,
// then with the writers queuing on one shared in-process lock. Prints the
// transactions per second and their p50, p99 and largest latency for each.
//
//   write_lock_bench [WRITERS] [SECONDS]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "store/sqlite_database.h"

namespace tapro {
namespace {

using Clock = std::chrono::steady_clock;

// The connection is local, so it is closed again before run() opens the writers' own.
void create_schema(const std::string& path) {
  SqliteDatabase database(path);
  database.execute("CREATE TABLE counters (id INTEGER PRIMARY KEY, value INTEGER NOT NULL)");
  database.execute("INSERT INTO counters VALUES (1, 0)");
  database.execute(
      "CREATE TABLE entries (id INTEGER PRIMARY KEY, writer INTEGER NOT NULL, "
      "details TEXT NOT NULL, created_at TEXT NOT NULL)");
  database.execute("CREATE INDEX entries_by_writer ON entries (writer, created_at)");
}

// The flag is read only between transactions, so one already begun when time runs out is still
// committed and counted.
void write_until(Database& database, std::int64_t writer, const std::atomic<bool>& stop,
                 std::vector<double>& latencies_ms) {
  while (!stop) {
    // Taken before the transaction is opened, so that waiting for another writer is part of the
    // latency.
    const auto start = Clock::now();
    WriteTransaction transaction(database);
    // Read inside the same transaction as the update. Were it read before, two writers could both
    // see 7 and both store 8, losing a count.
    const std::int64_t value =
        database.query("SELECT value FROM counters WHERE id = 1").at(0).integer(0);
    database.execute(
        "INSERT INTO entries (writer, details, created_at) VALUES (?, 'Added order: Lager', "
        "strftime('%Y-%m-%dT%H:%M:%fZ'))",
        {writer});
    database.execute("UPDATE counters SET value = ? WHERE id = 1", {value + 1});
    transaction.commit();
    latencies_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
}

// Reorders the values in place and rounds the position down: of 200 values the 0.99 fraction gives
// 0.99 * 199 = 197.01, hence index 197 in sorted order. Without values the answer is 0.
double percentile(std::vector<double>& values, double fraction) {
  if (values.empty()) return 0;
  const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
  return values[at];
}

// Every connection gets the same lock pointer, which is what makes the writers queue on one lock;
// a null pointer leaves them to the busy timeout. The connections are opened before the clock
// starts, so opening them does not count.
void run(const std::string& label, const std::string& path, int writers, int seconds,
         const std::shared_ptr<WriteLock>& write_lock) {
  std::vector<std::unique_ptr<SqliteDatabase>> connections;
  for (int n = 0; n < writers; ++n) {
    connections.push_back(std::make_unique<SqliteDatabase>(path, write_lock));
  }
  // Sized in full before any thread starts, because each thread keeps a reference to its own
  // element. With a list each, the writers need no lock to record latencies.
  std::vector<std::vector<double>> latencies(static_cast<std::size_t>(writers));
  std::atomic<bool> stop = false;
  const auto start = Clock::now();
  std::vector<std::thread> threads;
  for (std::size_t n = 0; n < connections.size(); ++n) {
    threads.emplace_back(write_until, std::ref(*connections[n]), static_cast<std::int64_t>(n),
                         std::cref(stop), std::ref(latencies[n]));
  }
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  stop = true;
  for (auto& thread : threads) thread.join();
  // Measured after the joins, since the transactions that finish after the stop are in the count
  // too.
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

  std::vector<double> all;
  for (const auto& each : latencies) all.insert(all.end(), each.begin(), each.end());
  const double largest = all.empty() ? 0 : *std::ranges::max_element(all);
  // Both percentile calls reorder the same list, which does no harm: neither depends on the order
  // it finds, and the largest value is already taken.
  std::printf("%-22s %10.0f %9.2f %9.2f %9.2f\n", label.c_str(),
              static_cast<double>(all.size()) / elapsed, percentile(all, 0.5),
              percentile(all, 0.99), largest);
}

}  // namespace
}  // namespace tapro

int main(int argc, char** argv) {
  const int writers = argc > 1 ? std::stoi(argv[1]) : 4;
  const int seconds = argc > 2 ? std::stoi(argv[2]) : 5;
  // The random suffix gives each run a folder of its own, so runs side by side do not meet in one
  // database.
  const auto folder = std::filesystem::temp_directory_path() /
                      ("write-lock-bench-" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(folder);
  try {
    std::printf("%d writers, %d s each\n", writers, seconds);
    std::printf("%-22s %10s %9s %9s %9s\n", "", "writes/s", "p50 ms", "p99 ms", "max ms");
    tapro::create_schema((folder / "busy.db").string());
    tapro::run("busy timeout only", (folder / "busy.db").string(), writers, seconds, nullptr);
    // A second file, so this run also starts with an empty entries table instead of the rows the
    // first one left.
    tapro::create_schema((folder / "locked.db").string());
    tapro::run("shared write lock", (folder / "locked.db").string(), writers, seconds,
               std::make_shared<tapro::WriteLock>());
  } catch (const std::exception& error) {
    std::cerr << "write_lock_bench: " << error.what() << "\n";
    std::filesystem::remove_all(folder);
    return 1;
  }
  std::filesystem::remove_all(folder);
  return 0;
}
