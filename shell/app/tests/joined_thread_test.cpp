/*
 * Checks the thread's name and stack from inside the task, then the two ways a run can fail: the
 * task throws, or the thread never starts.
 */
#include "app/joined_thread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <stdexcept>

namespace tapro::shell {
namespace {

TEST(JoinedThread, RunsTheTaskWithItsNameAndStack) {
  constexpr std::size_t kStack = 8 * 1024 * 1024;
  // Linux thread names hold 15 characters and a closing null.
  char name[16] = "";
  std::size_t stack = 0;
  bool other_thread = false;
  const auto main_thread = pthread_self();
  const auto error = run_on_joined_thread("build-context", kStack, [&] {
    other_thread = !pthread_equal(pthread_self(), main_thread);
    pthread_getname_np(pthread_self(), name, sizeof name);
    pthread_attr_t attributes;
    // Asks for the running thread's own attributes, so the size is the one in effect.
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &stack);
    pthread_attr_destroy(&attributes);
  });
  EXPECT_FALSE(error.has_value());
  EXPECT_TRUE(other_thread);
  EXPECT_STREQ(name, "build-context");
  EXPECT_EQ(stack, kStack);
}

TEST(JoinedThread, PassesTheTasksFailureOn) {
  EXPECT_THROW(run_on_joined_thread("failing", 1 << 20, [] { throw std::runtime_error("no"); }),
               std::runtime_error);
}

TEST(JoinedThread, ReportsAThreadThatCannotBeCreated) {
  bool ran = false;
  // One byte is below the system's minimum stack, so setting the size fails and the task is never
  // called.
  const auto error = run_on_joined_thread("tiny", 1, [&] { ran = true; });
  EXPECT_TRUE(error.has_value());
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace tapro::shell
