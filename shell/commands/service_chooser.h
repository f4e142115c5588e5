// The choose_service command and the own service behind "This computer":
// checks the chosen service, saves the choice and makes it the shell's
// address. Owns the own service it started, which stops when it goes.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "commands/command_outcome.h"
#include "service/own_service.h"
#include "service/service_choice.h"

namespace tapro::shell {

struct ServicePlaces {
  std::filesystem::path settings_file;
  std::filesystem::path data_folder;
  std::optional<std::filesystem::path> service_program;  // nothing: none installed
};

class ServiceChooser {
 public:
  ServiceChooser(ServiceState& state, ServicePlaces places, std::string shell_version);

  // {mode: "this_computer"} or {mode: "another_computer", address: ...};
  // resolves with {"url": ...} once the service answers as a Tapro service
  // of this major version and the choice is saved. Blocks: run it on a worker.
  CommandOutcome choose(const nlohmann::json& arguments);

  // For a till set to this computer at start-up: starts (or finds) the own
  // service without waiting for it (the page queues what it sends meanwhile)
  // and makes it the shell's address, keeping the mode. Returns what went
  // wrong, if anything; the address is then the own service's usual one.
  std::optional<std::string> start_own_service();

 private:
  // The own service's address once it answers; throws std::runtime_error.
  std::string own_service_url(bool wait);

  ServiceState& state_;
  ServicePlaces places_;
  std::string shell_version_;
  std::mutex own_mutex_;
  std::unique_ptr<OwnService> own_;
};

}  // namespace tapro::shell
