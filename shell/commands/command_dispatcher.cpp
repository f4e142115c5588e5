/*
 * Turns a command name and its JSON arguments into a task on workers_ and hands the task's outcome
 * to the reply. The proxy commands' arguments are checked on the calling thread, so a refusal is
 * answered before dispatch returns. Tasks reach the other members through this; workers_ is
 * declared last and so is destroyed before them.
 */
#include "commands/command_dispatcher.h"

#include <optional>

#include "commands/service_proxy.h"
#include "commands/string_argument.h"

namespace tapro::shell {
namespace {

CommandOutcome bad_argument(std::string_view command, std::string_view argument) {
  return CommandOutcome::reject("command " + std::string(command) + " needs the argument " +
                                std::string(argument) + " as a string");
}

}  // namespace

CommandDispatcher::CommandDispatcher(ServicePrefix service_prefix, ServiceChooser* chooser,
                                     std::size_t workers)
    : service_prefix_(std::move(service_prefix)), chooser_(chooser), workers_(workers) {}

bool CommandDispatcher::dispatch(std::string_view name, const nlohmann::json& arguments,
                                 Reply reply) {
  if (name == "choose_service" && chooser_) {
    // The arguments are copied because the task may run after dispatch has returned and the
    // caller's object is gone.
    workers_.post([this, arguments, reply = std::move(reply)](std::stop_token) {
      reply(chooser_->choose(arguments));
    });
    return true;
  }
  const bool is_post = name == "post_api";
  if (name != "fetch_api" && !is_post) return false;

  auto endpoint = string_argument(arguments, "endpoint");
  if (!endpoint) {
    reply(bad_argument(name, "endpoint"));
    return true;
  }
  std::optional<std::string> body;
  // Left without a value for fetch_api, which is how the task below tells GET from POST. A body of
  // "" still counts as a value and is posted.
  if (is_post && !(body = string_argument(arguments, "body"))) {
    reply(bad_argument(name, "body"));
    return true;
  }
  workers_.post([this, endpoint = std::move(*endpoint), body = std::move(body),
                 reply = std::move(reply)](std::stop_token stop) {
    try {
      const std::string prefix = service_prefix_();
      reply(body ? post_api(prefix, endpoint, *body, stop) : fetch_api(prefix, endpoint, stop));
    } catch (const std::exception& error) {
      // An exception from service_prefix_ or from setting up the request becomes a rejection, so
      // the page's call still gets an answer.
      reply(CommandOutcome::reject(error.what()));
    }
  });
  return true;
}

std::string command_not_found(std::string_view name) {
  return "command " + std::string(name) + " not found";
}

}  // namespace tapro::shell
