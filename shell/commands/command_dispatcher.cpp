#include "commands/command_dispatcher.h"

#include <optional>

#include "commands/service_proxy.h"

namespace tapro::shell {
namespace {

// The string argument `name`, or nothing when it is missing or of another type.
std::optional<std::string> string_argument(const nlohmann::json& arguments, const char* name) {
  if (!arguments.is_object()) return std::nullopt;
  const auto found = arguments.find(name);
  if (found == arguments.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

CommandOutcome bad_argument(std::string_view command, std::string_view argument) {
  return CommandOutcome::reject("command " + std::string(command) + " needs the argument " +
                                std::string(argument) + " as a string");
}

}  // namespace

CommandDispatcher::CommandDispatcher(std::string service_prefix, std::size_t workers)
    : service_prefix_(std::move(service_prefix)), workers_(workers) {}

bool CommandDispatcher::dispatch(std::string_view name, const nlohmann::json& arguments,
                                 Reply reply) {
  const bool is_post = name == "post_api";
  if (name != "fetch_api" && !is_post) return false;

  auto endpoint = string_argument(arguments, "endpoint");
  if (!endpoint) {
    reply(bad_argument(name, "endpoint"));
    return true;
  }
  std::optional<std::string> body;
  if (is_post && !(body = string_argument(arguments, "body"))) {
    reply(bad_argument(name, "body"));
    return true;
  }
  workers_.post([this, endpoint = std::move(*endpoint), body = std::move(body),
                 reply = std::move(reply)](std::stop_token stop) {
    try {
      reply(body ? post_api(service_prefix_, endpoint, *body, stop)
                 : fetch_api(service_prefix_, endpoint, stop));
    } catch (const std::exception& error) {
      reply(CommandOutcome::reject(error.what()));
    }
  });
  return true;
}

std::string command_not_found(std::string_view name) {
  return "command " + std::string(name) + " not found";
}

}  // namespace tapro::shell
