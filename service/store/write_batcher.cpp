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
  void read_ahead(const std::string& sql, const Params& params) override {
    batch_.read_ahead(sql, params);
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
  void take_turns_on(const std::string& key) override { batch_.take_turns_on(key); }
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
    : WriteBatcher(
          [&connection] {
            std::vector<std::unique_ptr<Database>> connections;
            connections.push_back(std::move(connection));
            return connections;
          }(),
          max_batch) {}

WriteBatcher::WriteBatcher(std::vector<std::unique_ptr<Database>> connections,
                           std::size_t max_batch)
    : connections_(std::move(connections)), max_batch_(max_batch) {
  for (auto& connection : connections_) {
    threads_.emplace_back([this, database = connection.get()] { run(*database); });
  }
}

WriteBatcher::~WriteBatcher() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void WriteBatcher::submit(Write write, Done done, std::string business_id) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({std::move(write), std::move(done), std::move(business_id)});
  }
  ready_.notify_one();
}

std::optional<WriteBatcher::Batch> WriteBatcher::take_batch() {
  Batch batch;
  if (connections_.size() == 1) {
    while (!queue_.empty() && batch.writes.size() < max_batch_) {
      batch.writes.push_back(std::move(queue_.front()));
      queue_.pop_front();
    }
    return batch;
  }
  const auto first = std::ranges::find_if(
      queue_, [this](const Queued& queued) { return !writing_for_.contains(queued.business_id); });
  if (first == queue_.end()) return std::nullopt;
  batch.business_id = first->business_id;
  // The business's writes leave the queue in their order; the others stay.
  for (auto next = first; next != queue_.end() && batch.writes.size() < max_batch_;) {
    if (next->business_id == batch.business_id) {
      batch.writes.push_back(std::move(*next));
      next = queue_.erase(next);
    } else {
      ++next;
    }
  }
  writing_for_.insert(batch.business_id);
  return batch;
}

void WriteBatcher::run(Database& connection) {
  for (;;) {
    std::optional<Batch> batch;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [&] {
        if (queue_.empty()) return stopping_;
        batch = take_batch();
        return batch.has_value();
      });
      if (!batch) return;
    }
    commit_together(connection, *batch);
    if (connections_.size() > 1) {
      {
        std::lock_guard lock(mutex_);
        writing_for_.erase(batch->business_id);
      }
      // Writes of this business may have waited for it.
      ready_.notify_all();
    }
  }
}

void WriteBatcher::commit_together(Database& connection, Batch& batch) {
  std::vector<std::function<void()>> after_commit;
  std::vector<Queued>& writes = batch.writes;
  std::vector<std::exception_ptr> own_failures(writes.size());
  std::exception_ptr batch_failure;
  try {
    if (batch.business_id.empty()) {
      connection.begin_write();
    } else {
      connection.begin_business_write(batch.business_id);
    }
    for (std::size_t index = 0; index < writes.size(); ++index) {
      // SQLite ends the whole transaction on some failures (a full disk);
      // the next savepoint would then be a transaction of its own, committed
      // apart from the batch, so the batch stops there and fails as a whole.
      if (!connection.in_transaction()) {
        // The write that ended it says why (a full disk, say).
        if (index > 0 && own_failures[index - 1]) std::rethrow_exception(own_failures[index - 1]);
        throw std::runtime_error("the database ended a batch of writes early");
      }
      SavepointView view(connection);
      try {
        writes[index].write(view);
        std::ranges::move(view.after_commit(), std::back_inserter(after_commit));
      } catch (...) {
        own_failures[index] = std::current_exception();
        view.undo_unfinished();
      }
    }
    connection.commit();
  } catch (...) {
    batch_failure = std::current_exception();
    try {
      connection.rollback();
    } catch (const std::exception& error) {
      std::cerr << "rolling back a batch of writes failed: " << error.what() << '\n';
    }
  }
  if (!batch_failure) {
    for (auto& action : after_commit) action();
  }
  for (std::size_t index = 0; index < writes.size(); ++index) {
    writes[index].done(own_failures[index] ? own_failures[index] : batch_failure);
  }
}

}  // namespace tapro
