/*
 * Decodes %XX escapes in one pass, either refusing malformed ones or keeping them. Decoded bytes
 * are not scanned again, so "%2541" becomes "%41" and not "A".
 */
#include "http/percent_decode.h"

namespace tapro {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> percent_decode(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t index = 0; index < text.size(); ++index) {
    if (text[index] != '%') {
      decoded += text[index];
      continue;
    }
    // Both digits must lie inside the text: "%4" has size 2 and is refused at index 0, while "%41"
    // passes and gives 4 * 16 + 1 = 65, "A".
    if (index + 2 >= text.size()) return std::nullopt;
    const int high = hex_value(text[index + 1]);
    const int low = hex_value(text[index + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    decoded += static_cast<char>(high * 16 + low);
    index += 2;
  }
  return decoded;
}

std::string percent_decode_lenient(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t index = 0; index < text.size(); ++index) {
    const bool escape = text[index] == '%' && index + 2 < text.size();
    const int high = escape ? hex_value(text[index + 1]) : -1;
    const int low = high >= 0 ? hex_value(text[index + 2]) : -1;
    // A negative `low` covers every failure above. Only the "%" is copied, so "%%41" becomes "%A".
    if (low < 0) {
      decoded += text[index];
      continue;
    }
    decoded += static_cast<char>(high * 16 + low);
    index += 2;
  }
  return decoded;
}

}  // namespace tapro
