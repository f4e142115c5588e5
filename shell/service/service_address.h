// The service addresses a bar types into the set-up screen or names in the
// settings: "host", "host:port" or a whole http(s) URL, made into the one
// base URL the shell and its pages call.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tapro::shell {

// The port of a bare host: the one the service listens on by default.
inline constexpr unsigned short kDefaultServicePort = 3000;

// "scheme://host[:port][/path]" without a trailing slash, or nothing when
// `address` is none the shell can call (no host, a bad port, user details,
// a query). A bare host gets port 3000; a URL without a port keeps its
// scheme's own.
std::optional<std::string> service_url_of(std::string_view address);

// "host:port" of such a URL, as the set-up screen shows it.
std::string shown_address(std::string_view url);

}  // namespace tapro::shell
