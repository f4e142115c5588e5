/*
 * Cuts an address down to its lower-case origin by finding where the host and port end.
 */
#include "http/address_origin.h"

#include <algorithm>

namespace tapro {

std::string origin_of(std::string_view address) {
  const auto scheme_end = address.find("://");
  if (scheme_end == std::string_view::npos || scheme_end == 0) return "";
  const auto host_start = scheme_end + 3;
  const auto authority_end = address.find_first_of("/?#", host_start);
  if (authority_end == host_start || host_start == address.size()) return "";
  // An address that stops after its host or port has authority_end at npos, and substr then takes
  // it whole.
  std::string origin(address.substr(0, authority_end));
  std::transform(origin.begin(), origin.end(), origin.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return origin;
}

}  // namespace tapro
