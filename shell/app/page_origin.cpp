/*
 * Cuts an address after its authority and lowercases it, so origins compare as plain strings.
 */
#include "app/page_origin.h"

#include <algorithm>

namespace tapro::shell {

std::string origin_of(std::string_view address) {
  const auto scheme_end = address.find("://");
  if (scheme_end == std::string_view::npos || scheme_end == 0) return "";
  // Starts past "://", whose slashes would otherwise match; with nothing found, the whole address
  // is kept.
  const auto authority_end = address.find_first_of("/?#", scheme_end + 3);
  std::string origin(address.substr(0, authority_end));
  // Scheme and host compare without regard to case.
  std::transform(origin.begin(), origin.end(), origin.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return origin;
}

}  // namespace tapro::shell
