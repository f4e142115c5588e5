// Database work off the io thread. Each worker thread owns one connection;
// `run` hands a job to a free worker and resumes the calling coroutine on its
// own executor with the job's result (or its exception), so slow queries never
// stall the event loop or the open event streams.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "http/asio.h"
#include "store/database.h"

namespace tapro {

class WorkerPool {
 public:
  using ConnectionFactory = std::function<std::unique_ptr<Database>()>;

  // Opens one connection per worker at once, so a bad database fails start-up.
  WorkerPool(std::size_t workers, const ConnectionFactory& open_connection);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Runs `job(database)` on a worker; the result type must be default-constructible.
  template <typename Job>
  auto run(Job job) -> asio::awaitable<decltype(job(std::declval<Database&>()))> {
    using Result = decltype(job(std::declval<Database&>()));
    return asio::async_initiate<decltype(asio::use_awaitable), void(std::exception_ptr, Result)>(
        [this, job = std::move(job)](auto handler) mutable {
          auto executor = asio::get_associated_executor(handler);
          auto shared_handler = std::make_shared<decltype(handler)>(std::move(handler));
          submit([job = std::move(job), executor, shared_handler](Database& database) mutable {
            std::exception_ptr failure;
            Result result{};
            try {
              result = job(database);
            } catch (...) {
              failure = std::current_exception();
            }
            asio::post(executor, [shared_handler, failure, result = std::move(result)]() mutable {
              (*shared_handler)(failure, std::move(result));
            });
          });
        },
        asio::use_awaitable);
  }

 private:
  using Task = std::function<void(Database&)>;
  void submit(Task task);
  void work(Database& database);

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Task> tasks_;
  bool stopping_ = false;
  std::vector<std::unique_ptr<Database>> connections_;
  std::vector<std::thread> threads_;
};

}  // namespace tapro
