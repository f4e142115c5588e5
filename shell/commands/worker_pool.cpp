/*
 * Posting appends to a deque under the mutex and wakes one worker; each worker loops, taking the
 * front task under that lock.
 */
#include "commands/worker_pool.h"

namespace tapro::shell {

WorkerPool::WorkerPool(std::size_t threads) {
  for (std::size_t i = 0; i < threads; ++i) {
    threads_.emplace_back([this](std::stop_token stop) { work(stop); });
  }
}

WorkerPool::~WorkerPool() {
  // Asks all of them before joining the first, so they wind down together.
  for (auto& thread : threads_) thread.request_stop();
  // jthread joins on destruction; the waits below wake on the stop request.
  threads_.clear();
}

void WorkerPool::post(Task task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  ready_.notify_one();
}

void WorkerPool::work(std::stop_token stop) {
  for (;;) {
    Task task;
    {
      std::unique_lock lock(mutex_);
      if (!ready_.wait(lock, stop, [this] { return !tasks_.empty(); })) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    // Runs outside the lock, so other workers can take tasks meanwhile and a task can itself post.
    task(stop);
  }
}

}  // namespace tapro::shell
