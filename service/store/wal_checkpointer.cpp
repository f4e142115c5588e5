#include "store/wal_checkpointer.h"

#include <sqlite3.h>

#include <chrono>

namespace tapro {
namespace {

// A restart waits this long at most for readers to leave the log, as
// writers wait behind it meanwhile.
constexpr auto kReaderWait = std::chrono::milliseconds(10);
constexpr auto kEvery = std::chrono::seconds(1);
// Catching up with the writers before holding them back.
constexpr int kMaxPasses = 4;
constexpr int kFewFrames = 64;

}  // namespace

WalCheckpointer::WalCheckpointer(const std::string& path, std::shared_ptr<WriteLock> write_lock,
                                 WalLimits limits)
    : connection_(path, kReaderWait),
      write_lock_(std::move(write_lock)),
      limits_(limits),
      thread_([this] { run(); }) {}

WalCheckpointer::~WalCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void WalCheckpointer::attach(sqlite3* connection) {
  sqlite3_wal_autocheckpoint(connection, 0);
  sqlite3_wal_hook(connection, &WalCheckpointer::on_commit, this);
}

int WalCheckpointer::on_commit(void* checkpointer, sqlite3*, const char*, int frames) {
  static_cast<WalCheckpointer*>(checkpointer)->log_grew(frames);
  return SQLITE_OK;
}

// Commits come one at a time (they hold the write lock), so `last_frames_`
// sees each length in turn; the log starts again from 0 once copied back.
void WalCheckpointer::log_grew(int frames) {
  const int last = last_frames_.exchange(frames);
  if (frames / limits_.wake_frames <= last / limits_.wake_frames) return;
  {
    std::lock_guard lock(mutex_);
    due_ = true;
  }
  wake_.notify_one();
}

void WalCheckpointer::run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    wake_.wait_for(lock, kEvery, [this] { return stopping_ || due_; });
    if (stopping_) return;
    due_ = false;
    lock.unlock();
    checkpoint();
    lock.lock();
  }
}

void WalCheckpointer::checkpoint() {
  sqlite3* db = connection_.handle();
  int frames = 0;
  int copied = 0;
  // Copies while writers go on. The frames of the commits made during the
  // pass may stay for the next one; a reader still on an older part of the
  // log leaves more than that, and the log waits for the next round.
  const auto passive = [&] {
    return sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied) ==
               SQLITE_OK &&
           frames - copied < kFewFrames;
  };
  if (!passive() || frames < limits_.restart_frames) return;
  // Under steady writes the log is never copied whole before the next commit
  // adds to it, so it would never start afresh. Each further pass copies what
  // came during the one before, fewer frames each time; then the write lock
  // holds the writers back for the last few while the log restarts.
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    const int before = frames;
    if (!passive()) return;
    if (frames - before < kFewFrames) break;
  }
  write_lock_->lock_first();
  const std::lock_guard writing(*write_lock_, std::adopt_lock);
  sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
}

}  // namespace tapro
