// Routes the page's command calls by name to the shell's commands, which run
// on a worker pool, never on the caller's thread.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "commands/command_outcome.h"
#include "commands/service_chooser.h"
#include "commands/worker_pool.h"

namespace tapro::shell {

class CommandDispatcher {
 public:
  // Gets the outcome of one call, on a worker thread, or on the calling thread
  // when the arguments are refused.
  using Reply = std::function<void(CommandOutcome)>;

  // Where the proxy commands send their requests, asked at each request: the
  // chosen service may change while the shell runs.
  using ServicePrefix = std::function<std::string()>;

  // `chooser` answers choose_service; without one the command is unknown.
  explicit CommandDispatcher(ServicePrefix service_prefix, ServiceChooser* chooser = nullptr,
                             std::size_t workers = 8);

  // Starts the command `name` ("fetch_api", "post_api" or "choose_service",
  // exactly) with the JSON object `arguments` and returns true; `reply`
  // follows once. Proxy arguments that are missing or not strings are
  // refused before the command runs. Returns false, and never replies, when
  // `name` is no command of the shell.
  bool dispatch(std::string_view name, const nlohmann::json& arguments, Reply reply);

 private:
  ServicePrefix service_prefix_;
  ServiceChooser* chooser_;
  WorkerPool workers_;
};

// The error text for a call of a command the shell does not have.
std::string command_not_found(std::string_view name);

}  // namespace tapro::shell
