/*
 * Worker threads take tasks from one shared queue, oldest first, and run each on their own
 * connection. The mutex guards the queue and the stop flag but is not held while a task runs.
 */
#include "store/worker_pool.h"

namespace tapro {

WorkerPool::WorkerPool(std::size_t workers, const ConnectionFactory& open_connection,
                       std::unique_ptr<WriteBatcher> writes)
    : writes_(std::move(writes)) {
  for (std::size_t index = 0; index < workers; ++index) {
    connections_.push_back(open_connection());
  }
  // Threads start after every connection is open, so a failed open throws with none to join.
  for (auto& connection : connections_) {
    threads_.emplace_back([this, database = connection.get()] { work(*database); });
  }
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void WorkerPool::submit(Task task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  ready_.notify_one();
}

void WorkerPool::work(Database& database) {
  for (;;) {
    Task task;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      // Stopping alone does not end a worker; queued tasks are run first.
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task(database);
  }
}

}  // namespace tapro
