/*
 * Cuts an address down to its path by narrowing a view, and copies only when decoding.
 */
#include "bundle/request_path.h"

#include "http/percent_decode.h"
#include "text/utf8.h"

namespace tapro::bundle {

std::string request_path(std::string_view address) {
  // This cut comes first so that "://" in a query is not taken for a scheme; decoding comes last,
  // so "%3F" stays in the path.
  address = address.substr(0, address.find_first_of("?#"));
  if (const auto scheme_end = address.find("://"); scheme_end != std::string_view::npos) {
    address.remove_prefix(scheme_end + 3);
    const auto path_start = address.find('/');
    address.remove_prefix(path_start == std::string_view::npos ? address.size() : path_start);
  }
  if (address.ends_with('/')) address.remove_suffix(1);
  return repair_utf8(percent_decode_lenient(address));
}

}  // namespace tapro::bundle
