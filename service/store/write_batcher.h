// Writes of many requests committed together. Each thread owns one
// connection: it opens a transaction, runs each write of its batch in a
// savepoint of its own (so a write that fails is undone alone) and commits
// them all at once. A commit puts each changed page into the log once,
// however many writes changed it, so the order lines of a busy bar share the
// pages of the data version, the newest index leaves and often their tab,
// and the log grows far less per line. No write is answered before the
// commit that holds it has returned, and what a write leaves for after its
// commit (events, forgetting sessions) runs only then, or never when the
// batch is rolled back.
//
// With one connection a batch takes whatever is queued and holds the write
// lock of the whole database. With several, a batch takes the writes of one
// business only, and no two threads write for the same business at once:
// the writes of one business keep their order and take turns, while other
// businesses commit side by side.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "store/database.h"

namespace tapro {

class WriteBatcher {
 public:
  using Write = std::function<void(Database&)>;
  // Told how the write ended: its own exception, else the batch's when its
  // commit failed, else none.
  using Done = std::function<void(std::exception_ptr)>;

  explicit WriteBatcher(std::unique_ptr<Database> connection, std::size_t max_batch = 64);
  WriteBatcher(std::vector<std::unique_ptr<Database>> connections, std::size_t max_batch = 64);
  // Commits what is queued, then stops the threads.
  ~WriteBatcher();
  WriteBatcher(const WriteBatcher&) = delete;
  WriteBatcher& operator=(const WriteBatcher&) = delete;

  // `business_id` names the one business whose rows the write changes; empty
  // when it may change any.
  void submit(Write write, Done done, std::string business_id = {});

 private:
  struct Queued {
    Write write;
    Done done;
    std::string business_id;
  };
  struct Batch {
    std::string business_id;  // empty: the whole database
    std::vector<Queued> writes;
  };

  void run(Database& connection);
  // Takes the next batch off the queue; nothing while every queued write
  // waits for a business another thread is writing for.
  std::optional<Batch> take_batch();
  void commit_together(Database& connection, Batch& batch);

  std::vector<std::unique_ptr<Database>> connections_;
  std::size_t max_batch_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Queued> queue_;
  std::set<std::string> writing_for_;  // businesses whose batch is running
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace tapro
