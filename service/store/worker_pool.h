// Database work off the io thread. Each worker thread owns one connection;
// `run` hands a job to a free worker and resumes the calling coroutine on its
// own executor with the job's result (or its exception), so slow queries never
// stall the event loop or the open event streams. Writes may instead go to a
// batcher that commits many of them at once.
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
#include "store/write_batcher.h"

namespace tapro {

class WorkerPool {
 private:
  template <typename Job>
  using JobResult = decltype(std::declval<Job&>()(std::declval<Database&>()));

  // Suspends the calling coroutine until `start` calls the `resume` it is
  // given, then continues on the coroutine's own executor.
  template <typename Result, typename Start>
  static auto resume_with(Start start) {
    return asio::async_initiate<decltype(asio::use_awaitable), void(std::exception_ptr, Result)>(
        [start = std::move(start)](auto handler) mutable {
          auto executor = asio::get_associated_executor(handler);
          auto shared_handler = std::make_shared<decltype(handler)>(std::move(handler));
          start([executor, shared_handler](std::exception_ptr failure, Result result) {
            asio::post(executor, [shared_handler, failure, result = std::move(result)]() mutable {
              (*shared_handler)(failure, std::move(result));
            });
          });
        },
        asio::use_awaitable);
  }

 public:
  using ConnectionFactory = std::function<std::unique_ptr<Database>()>;

  // Opens one connection per worker at once, so a bad database fails start-up.
  // Given a batcher, `run_write` hands writes to it.
  WorkerPool(std::size_t workers, const ConnectionFactory& open_connection,
             std::unique_ptr<WriteBatcher> writes = nullptr);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Runs `job(database)` on a worker; the result type must be default-constructible.
  template <typename Job>
  auto run(Job job) -> asio::awaitable<JobResult<Job>> {
    return resume_with<JobResult<Job>>([this, job = std::move(job)](auto resume) mutable {
      submit([job = std::move(job), resume](Database& database) mutable {
        std::exception_ptr failure;
        JobResult<Job> result{};
        try {
          result = job(database);
        } catch (...) {
          failure = std::current_exception();
        }
        resume(failure, std::move(result));
      });
    });
  }

  // Runs a write job whose transaction the job opens and commits itself.
  // With a batcher it is committed together with other writes, and resumes
  // the caller only once that commit is done. `business_id` names the one
  // business whose rows the job changes, or is empty when it may change any.
  template <typename Job>
  auto run_write(Job job, std::string business_id = {}) -> asio::awaitable<JobResult<Job>> {
    if (!writes_) return run(std::move(job));
    using Result = JobResult<Job>;
    return resume_with<Result>([this, job = std::move(job),
                                business_id = std::move(business_id)](auto resume) mutable {
      auto result = std::make_shared<Result>();
      writes_->submit(
          [job = std::move(job), result](Database& database) mutable { *result = job(database); },
          [result, resume](std::exception_ptr failure) mutable {
            resume(failure, std::move(*result));
          },
          std::move(business_id));
    });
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
  std::unique_ptr<WriteBatcher> writes_;
};

}  // namespace tapro
