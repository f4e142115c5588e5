/*
 * Decides which service the shell talks to and keeps the setting file, the shared ServiceState and
 * the own service process in step. A choice passes through fixed stages: find the address, probe
 * it, save it, then publish it in state_. A failure at one stage returns a rejection before the
 * later ones run, so a refused choice changes neither the saved setting nor the address in use.
 * Start-up takes a shorter path that neither probes nor saves.
 */
#include "commands/service_chooser.h"

#include <chrono>
#include <stdexcept>

#include "commands/string_argument.h"
#include "service/service_address.h"
#include "service/service_probe.h"

namespace tapro::shell {
namespace {

using namespace std::chrono_literals;

// Long enough for a first start that creates the database.
constexpr auto kStartLimit = 10s;

}  // namespace

ServiceChooser::ServiceChooser(ServiceState& state, ServicePlaces places, std::string shell_version)
    : state_(state), places_(std::move(places)), shell_version_(std::move(shell_version)) {}

std::string ServiceChooser::own_service_url(bool wait) {
  // Held through the wait below as well, so two callers cannot start two services; the second may
  // block for as long as the first one waits.
  std::lock_guard lock(own_mutex_);
  // One that has ended since (a crash, or the window that started it closed)
  // is started again.
  if (own_ && !own_->running()) own_.reset();
  if (!own_) {
    if (!places_.service_program) {
      throw std::runtime_error("tapro-service is not installed (install the tapro package again)");
    }
    // If this throws, own_ stays null and the next call tries again.
    own_ = OwnService::find_or_start(*places_.service_program, places_.data_folder);
  }
  if (wait) own_->wait_until_answering(kStartLimit);
  return own_->url();
}

std::optional<std::string> ServiceChooser::start_own_service() {
  const ServiceMode mode = state_.current().mode;
  try {
    // Passes false so that start-up does not block; the address is published before the service is
    // known to answer.
    state_.set(mode, own_service_url(false));
    return std::nullopt;
  } catch (const std::exception& error) {
    // The shell still gets an address to use, with the mode unchanged, while the returned text
    // tells the caller what failed.
    state_.set(mode, "http://127.0.0.1:" + std::to_string(kOwnServicePort));
    return std::string("Tapro could not start its own service: ") + error.what();
  }
}

CommandOutcome ServiceChooser::choose(const nlohmann::json& arguments) {
  if (state_.current().mode == ServiceMode::managed) {
    return CommandOutcome::reject("This till's service is set by its administrator");
  }
  const auto mode = string_argument(arguments, "mode");
  ServiceSetting setting;
  // A missing or non-string mode is an empty optional, which equals neither word and so ends in
  // the last branch.
  if (mode == "this_computer") {
    setting.this_computer = true;
    try {
      setting.url = own_service_url(true);
    } catch (const std::exception& error) {
      return CommandOutcome::reject(std::string("Tapro could not start its own service: ") +
                                    error.what());
    }
  } else if (mode == "another_computer") {
    const auto address = string_argument(arguments, "address");
    auto url = address ? service_url_of(*address) : std::nullopt;
    if (!url) {
      return CommandOutcome::reject(
          "Enter the service's address, like 192.168.1.10 or 192.168.1.10:3000");
    }
    setting.url = std::move(*url);
  } else {
    return CommandOutcome::reject(
        "command choose_service needs the argument mode as this_computer or another_computer");
  }
  if (auto refused = probe_service(setting.url, shell_version_)) {
    return CommandOutcome::reject(std::move(*refused));
  }
  try {
    write_service_setting(places_.settings_file, setting);
  } catch (const std::exception& error) {
    return CommandOutcome::reject(error.what());
  }
  // Comes last: had the write failed after this, the shell would use a service that the next start
  // does not know of.
  state_.set(setting.this_computer ? ServiceMode::this_computer : ServiceMode::another_computer,
             setting.url);
  return CommandOutcome::resolve(nlohmann::json{{"url", setting.url}}.dump());
}

}  // namespace tapro::shell
