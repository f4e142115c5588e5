// Writes of many requests committed together. One thread owns one connection:
// it opens a transaction, runs each queued write in a savepoint of its own (so
// a write that fails is undone alone) and commits them all at once. A commit
// puts each changed page into the log once, however many writes changed it,
// so the order lines of a busy bar share the pages of the data version, the
// newest index leaves and often their tab, and the log grows far less per
// line. No write is answered before the commit that holds it has returned,
// and what a write leaves for after its commit (events, forgetting sessions)
// runs only then, or never when the batch is rolled back.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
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

  WriteBatcher(std::unique_ptr<Database> connection, std::size_t max_batch = 64);
  // Commits what is queued, then stops the thread.
  ~WriteBatcher();
  WriteBatcher(const WriteBatcher&) = delete;
  WriteBatcher& operator=(const WriteBatcher&) = delete;

  void submit(Write write, Done done);

 private:
  struct Queued {
    Write write;
    Done done;
  };

  void run();
  void commit_together(std::vector<Queued>& batch);

  std::unique_ptr<Database> connection_;
  std::size_t max_batch_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Queued> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tapro
