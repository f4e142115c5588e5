#include "store/write_batcher.h"

#include <algorithm>
#include <iostream>
#include <iterator>
#include <stdexcept>

namespace tapro {
namespace {

// The connection as one write of a batch sees it: its transaction is a
// savepoint inside the batch's, and what it leaves for after the commit waits
// for the batch's commit.
class SavepointView : public Database {
 public:
  explicit SavepointView(Database& batch) : batch_(batch) {}

  Rows query(const std::string& sql, const Params& params) override {
    return batch_.query(sql, params);
  }
  std::int64_t execute(const std::string& sql, const Params& params) override {
    return batch_.execute(sql, params);
  }
  void execute_unread(const std::string& sql, const Params& params) override {
    batch_.execute_unread(sql, params);
  }
  void begin_write() override {
    batch_.execute_unread("SAVEPOINT one_write");
    open_ = true;
  }
  void commit() override {
    open_ = false;
    batch_.execute_unread("RELEASE one_write");
  }
  void rollback() override {
    open_ = false;
    batch_.execute("ROLLBACK TO one_write");
    batch_.execute("RELEASE one_write");
  }
  bool in_transaction() override { return batch_.in_transaction(); }
  void notify_peers(const std::string& payload) override { batch_.notify_peers(payload); }
  void when_committed(std::function<void()> action) override {
    after_commit_.push_back(std::move(action));
  }

  // Undoes what a write left open; its work after the commit goes with it.
  void undo_unfinished() {
    if (open_) rollback();
    after_commit_.clear();
  }
  std::vector<std::function<void()>>& after_commit() { return after_commit_; }

 private:
  Database& batch_;
  bool open_ = false;
  std::vector<std::function<void()>> after_commit_;
};

}  // namespace

WriteBatcher::WriteBatcher(std::unique_ptr<Database> connection, std::size_t max_batch)
    : connection_(std::move(connection)), max_batch_(max_batch), thread_([this] { run(); }) {}

WriteBatcher::~WriteBatcher() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  thread_.join();
}

void WriteBatcher::submit(Write write, Done done) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({std::move(write), std::move(done)});
  }
  ready_.notify_one();
}

void WriteBatcher::run() {
  for (;;) {
    std::vector<Queued> batch;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      while (!queue_.empty() && batch.size() < max_batch_) {
        batch.push_back(std::move(queue_.front()));
        queue_.pop_front();
      }
    }
    commit_together(batch);
  }
}

void WriteBatcher::commit_together(std::vector<Queued>& batch) {
  std::vector<std::function<void()>> after_commit;
  std::vector<std::exception_ptr> own_failures(batch.size());
  std::exception_ptr batch_failure;
  try {
    connection_->begin_write();
    for (std::size_t index = 0; index < batch.size(); ++index) {
      // SQLite ends the whole transaction on some failures (a full disk);
      // the next savepoint would then be a transaction of its own, committed
      // apart from the batch, so the batch stops there and fails as a whole.
      if (!connection_->in_transaction()) {
        throw std::runtime_error("the database ended a batch of writes early");
      }
      SavepointView view(*connection_);
      try {
        batch[index].write(view);
        std::ranges::move(view.after_commit(), std::back_inserter(after_commit));
      } catch (...) {
        own_failures[index] = std::current_exception();
        view.undo_unfinished();
      }
    }
    connection_->commit();
  } catch (...) {
    batch_failure = std::current_exception();
    try {
      connection_->rollback();
    } catch (const std::exception& error) {
      std::cerr << "rolling back a batch of writes failed: " << error.what() << '\n';
    }
  }
  if (!batch_failure) {
    for (auto& action : after_commit) action();
  }
  for (std::size_t index = 0; index < batch.size(); ++index) {
    batch[index].done(own_failures[index] ? own_failures[index] : batch_failure);
  }
}

}  // namespace tapro
