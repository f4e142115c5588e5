/*
 * Runs a task on a new thread and blocks until it ends, carrying any exception back to the caller.
 */
#include "app/joined_thread.h"

#include <pthread.h>

#include <cstring>
#include <exception>

namespace tapro::shell {
namespace {

struct ThreadWork {
  // References suffice because the caller's frame waits in the join while the thread uses them.
  const std::string& name;
  const std::function<void()>& task;
  std::exception_ptr failure;
};

void* run_work(void* argument) {
  auto* work = static_cast<ThreadWork*>(argument);
  pthread_setname_np(pthread_self(), work->name.c_str());
  try {
    work->task();
  } catch (...) {
    // An exception leaving the thread's function would end the process, so it is stored and
    // rethrown after the join.
    work->failure = std::current_exception();
  }
  return nullptr;
}

}  // namespace

std::optional<std::string> run_on_joined_thread(const std::string& name, std::size_t stack_bytes,
                                                const std::function<void()>& task) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  int error = pthread_attr_setstacksize(&attributes, stack_bytes);
  ThreadWork work{name, task, nullptr};
  pthread_t thread;
  // These calls return their error number, so the first failure is kept and the thread is not
  // started.
  if (error == 0) error = pthread_create(&thread, &attributes, run_work, &work);
  pthread_attr_destroy(&attributes);
  if (error != 0) return std::strerror(error);
  pthread_join(thread, nullptr);
  if (work.failure) std::rethrow_exception(work.failure);
  return std::nullopt;
}

}  // namespace tapro::shell
