#include "bundle/request_path.h"

#include "text/utf8.h"

namespace tapro::bundle {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string percent_decode_lenient(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int high = text[i] == '%' && i + 2 < text.size() ? hex_value(text[i + 1]) : -1;
    const int low = high >= 0 ? hex_value(text[i + 2]) : -1;
    if (low < 0) {
      decoded += text[i];
      continue;
    }
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return decoded;
}

}  // namespace

std::string request_path(std::string_view address) {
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
