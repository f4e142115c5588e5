/*
 * Settles, loads and saves which service the till uses. starting_choice takes the first source
 * that is present: the flag and the variable go through parse_service_option, the file through
 * read_service_setting, and both accept an address only as service_url_of returns it. ServiceState
 * holds a mode and URL for several threads, copied and replaced whole under a mutex so that its
 * fields belong together.
 */
#include "service/service_choice.h"

#include <stdlib.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "service/service_address.h"

namespace tapro::shell {
namespace {

// Used both in the settings file and by mode_name; with a changed text, files saved earlier would
// read as no choice.
constexpr std::string_view kThisComputer = "this_computer";
constexpr std::string_view kAnotherComputer = "another_computer";

std::filesystem::path user_folder(const char* variable, const char* fallback) {
  const char* set = getenv(variable);
  // A variable that is set but empty counts as unset.
  if (set && *set) return set;
  const char* home = getenv("HOME");
  return std::filesystem::path(home ? home : "") / fallback;
}

}  // namespace

std::string_view mode_name(ServiceMode mode) {
  switch (mode) {
    case ServiceMode::this_computer:
      return kThisComputer;
    case ServiceMode::another_computer:
      return kAnotherComputer;
    case ServiceMode::managed:
      return "managed";
    case ServiceMode::unset:
      break;
  }
  return "unset";
}

std::optional<ServiceSetting> read_service_setting(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  const auto json = nlohmann::json::parse(in, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  // A missing key gives null, and a value of another type simply equals neither name, so nothing
  // throws here.
  const auto service = json.value("service", nlohmann::json());
  if (service == kThisComputer) return ServiceSetting::own();
  if (service != kAnotherComputer || !json.contains("url") || !json["url"].is_string()) {
    return std::nullopt;
  }
  // Checked again: the file may have been edited by hand.
  auto url = service_url_of(json["url"].get<std::string>());
  if (!url) return std::nullopt;
  return ServiceSetting::at(std::move(*url));
}

void write_service_setting(const std::filesystem::path& file, const ServiceSetting& setting) {
  const nlohmann::json json =
      setting.this_computer ? nlohmann::json{{"service", kThisComputer}}
                            : nlohmann::json{{"service", kAnotherComputer}, {"url", setting.url}};
  std::error_code error;
  // This error is left unread: without the folder the stream below cannot open, and the flush
  // check reports that.
  std::filesystem::create_directories(file.parent_path(), error);
  const std::filesystem::path temporary = file.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << json.dump(2) << '\n';
    // Flushing pushes the buffered text out, so a full disk shows here, while the previous
    // settings file is still untouched.
    if (!out.flush()) {
      throw std::runtime_error("Tapro could not save its settings in " + file.string());
    }
  }
  std::filesystem::rename(temporary, file, error);
  if (error) {
    throw std::runtime_error("Tapro could not save its settings in " + file.string() + ": " +
                             error.message());
  }
}

std::optional<ServiceSetting> parse_service_option(std::string_view text) {
  if (text == "this-computer") return ServiceSetting::own();
  auto url = service_url_of(text);
  if (!url) return std::nullopt;
  return ServiceSetting::at(std::move(*url));
}

StartingChoice starting_choice(const std::optional<std::string>& flag,
                               const std::optional<std::string>& variable,
                               const std::filesystem::path& settings_file) {
  for (const auto& [text, source] : {std::pair{&flag, "--service"}, {&variable, "TAPRO_SERVICE"}}) {
    // An absent source passes on to the next, but a present and invalid one throws, so a mistyped
    // managed address does not quietly fall back to the saved choice.
    if (!*text) continue;
    auto setting = parse_service_option(**text);
    if (!setting) {
      throw std::invalid_argument(std::string(source) +
                                  " needs this-computer or the service's address (host, host:port "
                                  "or an http(s) URL), not \"" +
                                  **text + "\"");
    }
    return {ServiceMode::managed, std::move(setting)};
  }
  auto setting = read_service_setting(settings_file);
  // No valid saved choice leaves the mode unset and the setting empty.
  if (!setting) return {};
  const auto mode =
      setting->this_computer ? ServiceMode::this_computer : ServiceMode::another_computer;
  return {mode, std::move(setting)};
}

std::filesystem::path settings_file() {
  return user_folder("XDG_CONFIG_HOME", ".config") / "tapro" / "settings.json";
}

std::filesystem::path service_data_folder() {
  return user_folder("XDG_DATA_HOME", ".local/share") / "tapro";
}

ServiceState::ServiceState(ServiceMode mode, std::string url)
    : snapshot_{mode, std::move(url), 0} {}

// Returns a copy, so the caller can go on using it without the lock while set changes the
// original.
ServiceState::Snapshot ServiceState::current() const {
  std::lock_guard lock(mutex_);
  return snapshot_;
}

void ServiceState::set(ServiceMode mode, std::string url) {
  std::lock_guard lock(mutex_);
  // The new snapshot is complete before it is assigned, so the old generation can be read here.
  // The count rises with each call, even one that repeats the same values: two calls after
  // construction give 2.
  snapshot_ = {mode, std::move(url), snapshot_.generation + 1};
}

}  // namespace tapro::shell
