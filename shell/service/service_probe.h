// Asks a service's GET /health whether it is a Tapro service this till can
// work with.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tapro::shell {

// The status and body of `url`/health, or nothing when nothing answers
// within a few seconds (connect 3 s, all 5 s).
struct HealthAnswer {
  long status = 0;
  std::string body;
};
std::optional<HealthAnswer> get_health(std::string_view url);

// Nothing when `url` is a Tapro service of the same major version as
// `shell_version`; else the words the set-up screen shows.
std::optional<std::string> probe_service(std::string_view url, std::string_view shell_version);

}  // namespace tapro::shell
