// Runs one task on a thread of its own, with a chosen name and stack size, and
// waits for it: for start-up work that needs more stack than a default thread.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace tapro::shell {

// Runs `task` on a new thread named `name` (at most 15 characters) with a
// stack of `stack_bytes`, joins it, and rethrows what the task threw. Returns
// the system's reason when the thread cannot be created, without running it.
std::optional<std::string> run_on_joined_thread(const std::string& name, std::size_t stack_bytes,
                                                const std::function<void()>& task);

}  // namespace tapro::shell
