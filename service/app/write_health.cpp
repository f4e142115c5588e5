/*
 * Finds out whether the database takes writes by running a small probe on the worker pool and
 * keeping the outcome. A failed probe becomes a State and a log line instead of an exception.
 */
#include "app/write_health.h"

#include "app/log_line.h"
#include "store/write_probe.h"

namespace tapro {
namespace {

// No business has this id; on PostgreSQL the probe then waits for no
// business's writers, only for another instance's probe.
constexpr const char* kProbeKey = "write probe";

}  // namespace

WriteHealth::WriteHealth(WorkerPool& pool, std::chrono::steady_clock::duration interval)
    : pool_(pool), interval_(interval) {}

asio::awaitable<WriteHealth::State> WriteHealth::current() {
  const auto now = std::chrono::steady_clock::now();
  // Until the first probe ends, last_ is the default, ok. Nothing suspends between this test and
  // setting probing_, so two requests can't both start a probe.
  if (probing_ || (probed_at_ && now - *probed_at_ < interval_)) co_return last_;
  probing_ = true;
  State state;
  try {
    co_await pool_.run_write(
        [](Database& database) {
          probe_write(database);
          return true;
        },
        kProbeKey);
  } catch (const StorageFailure& failure) {
    state = {false, failure.public_message()};
    log_line(std::string("error: writes to the database fail: ") + failure.what());
  } catch (const std::exception& failure) {
    state = {false, StorageFailure(StorageFailure::Cause::other, "").public_message()};
    log_line(std::string("error: writes to the database fail: ") + failure.what());
  }
  probing_ = false;
  // Counted from the probe's end, so even a slow one is followed by a full interval.
  probed_at_ = std::chrono::steady_clock::now();
  last_ = std::move(state);
  co_return last_;
}

}  // namespace tapro
