// A fixed set of threads that run posted tasks in order of posting. Tasks get
// a stop token that fires when the pool is destroyed, so a task blocked on the
// network can give up and let the pool shut down.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace tapro::shell {

class WorkerPool {
 public:
  using Task = std::function<void(std::stop_token)>;

  explicit WorkerPool(std::size_t threads);
  // Stops the workers; tasks not yet started are dropped.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void post(Task task);

 private:
  void work(std::stop_token stop);

  std::mutex mutex_;
  std::condition_variable_any ready_;
  std::deque<Task> tasks_;
  std::vector<std::jthread> threads_;  // last, so they stop before the queue goes
};

}  // namespace tapro::shell
