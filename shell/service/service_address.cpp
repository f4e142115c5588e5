/*
 * Takes typed text apart and puts it together as a base URL: trim, take off the scheme, split
 * authority from path and host from port, check the pieces, join them. A piece that fails its
 * check makes the whole result empty. shown_address works on a URL already in that form and does
 * no checking of its own.
 */
#include "service/service_address.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace tapro::shell {
namespace {

bool is_host_character(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

// A bracketed host is an IPv6 literal, of which only the characters are checked, not the grouping.
// The size test refuses empty brackets.
bool is_valid_host(std::string_view host) {
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    return std::ranges::all_of(host.substr(1, host.size() - 2), [](char c) {
      return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
    });
  }
  return !host.empty() && std::ranges::all_of(host, is_host_character);
}

bool is_valid_port(std::string_view port) {
  unsigned number = 0;
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
  // The parse must use up the text: "80a" gives 80 but stops at the a, so it is refused, as are 0
  // and 65536.
  return error == std::errc() && end == port.data() + port.size() && number > 0 && number <= 65535;
}

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::optional<std::string> service_url_of(std::string_view address) {
  std::string_view rest = trimmed(address);
  std::string scheme = "http";
  bool bare = true;
  for (const std::string_view prefix : {"http://", "https://"}) {
    if (rest.size() >= prefix.size() &&
        std::equal(prefix.begin(), prefix.end(), rest.begin(), [](char a, char b) {
          return a == std::tolower(static_cast<unsigned char>(b));
        })) {
      scheme = prefix.substr(0, prefix.size() - 3);
      rest.remove_prefix(prefix.size());
      bare = false;
    }
  }
  if (rest.find_first_of("?#@ \t") != std::string_view::npos) return std::nullopt;
  const std::size_t slash = rest.find('/');
  const std::string_view authority = rest.substr(0, slash);
  std::string_view path = slash == std::string_view::npos ? "" : rest.substr(slash);
  // A path needs a scheme before it: "till/a" is refused, while the lone slash of "till/" passes
  // and is dropped below.
  if (bare && !path.empty() && path != "/") return std::nullopt;
  while (path.ends_with('/')) path.remove_suffix(1);

  // The last colon after any IPv6 brackets starts the port.
  const std::size_t bracket = authority.rfind(']');
  // In "[::1]:8080" the search starts at the bracket, index 4, and finds the colon at 5; from 0 it
  // would stop inside the address.
  const std::size_t colon = authority.find(':', bracket == std::string_view::npos ? 0 : bracket);
  const std::string_view host = authority.substr(0, colon);
  if (!is_valid_host(host)) return std::nullopt;
  if (host.front() != '[' && host.find(':') != std::string_view::npos) return std::nullopt;
  std::string port;
  if (colon != std::string_view::npos) {
    if (!is_valid_port(authority.substr(colon + 1))) return std::nullopt;
    port = ":" + std::string(authority.substr(colon + 1));
  } else if (bare) {
    port = ":" + std::to_string(kDefaultServicePort);
  }
  std::string lowered_host(host);
  std::ranges::transform(lowered_host, lowered_host.begin(),
                         [](unsigned char c) { return std::tolower(c); });
  return scheme + "://" + lowered_host + port + std::string(path);
}

std::string shown_address(std::string_view url) {
  // Needs the "://" that service_url_of puts in, as its absence is not checked.
  std::string_view rest = url.substr(url.find("://") + 3);
  const std::string_view authority = rest.substr(0, rest.find('/'));
  const std::size_t bracket = authority.rfind(']');
  if (authority.find(':', bracket == std::string_view::npos ? 0 : bracket) !=
      std::string_view::npos) {
    return std::string(authority);
  }
  // Without a port in the URL the scheme's default is shown.
  return std::string(authority) + (url.starts_with("https:") ? ":443" : ":80");
}

}  // namespace tapro::shell
