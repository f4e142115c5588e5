// Which service the till calls, and where that choice comes from: the
// settings file the set-up screen writes, or, for managed installs, the
// --service flag or the TAPRO_SERVICE variable, which win and are never
// written back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tapro::shell {

enum class ServiceMode { unset, this_computer, another_computer, managed };

// The name the pages see in __DESKTOP_SHELL__.serviceMode.
std::string_view mode_name(ServiceMode mode);

// A choice the till can act on: its own service, or one at `url`.
struct ServiceSetting {
  bool this_computer = false;
  std::string url;  // for another computer: its base URL

  static ServiceSetting own() { return {true, {}}; }
  static ServiceSetting at(std::string url) { return {false, std::move(url)}; }
  bool operator==(const ServiceSetting&) const = default;
};

// {"service": "this_computer"} or {"service": "another_computer", "url": ...};
// nothing when the file is missing or holds no valid choice.
std::optional<ServiceSetting> read_service_setting(const std::filesystem::path& file);
// Writes the file whole (through a temporary beside it), making its folder.
// Throws std::runtime_error saying what failed.
void write_service_setting(const std::filesystem::path& file, const ServiceSetting& setting);

// The flag's or the variable's text: "this-computer" or an address.
std::optional<ServiceSetting> parse_service_option(std::string_view text);

// The choice at start-up: the flag, else the variable (both managed), else
// the settings file. Throws std::invalid_argument when the flag or the
// variable holds no valid choice, naming which.
struct StartingChoice {
  ServiceMode mode = ServiceMode::unset;
  std::optional<ServiceSetting> setting;
};
StartingChoice starting_choice(const std::optional<std::string>& flag,
                               const std::optional<std::string>& variable,
                               const std::filesystem::path& settings_file);

// $XDG_CONFIG_HOME/tapro/settings.json (default ~/.config/tapro/).
std::filesystem::path settings_file();
// $XDG_DATA_HOME/tapro (default ~/.local/share/tapro): the own service's
// database, log and run file.
std::filesystem::path service_data_folder();

// The service address of the running shell: read by the page loads and the
// proxy commands, changed by choose_service on a worker thread.
class ServiceState {
 public:
  struct Snapshot {
    ServiceMode mode = ServiceMode::unset;
    std::string url;               // empty while unset
    std::uint64_t generation = 0;  // counts the changes
  };

  explicit ServiceState(ServiceMode mode = ServiceMode::unset, std::string url = {});

  Snapshot current() const;
  void set(ServiceMode mode, std::string url);

 private:
  mutable std::mutex mutex_;
  Snapshot snapshot_;
};

}  // namespace tapro::shell
