/*
 * Finds one value in a request target's query, decodes it and checks the result. The checks run on
 * the decoded bytes, because a %00 or a broken UTF-8 sequence shows only then. An absent key gives
 * nothing, while a present but unacceptable value throws.
 */
#include "api/query.h"

#include <cstdint>

#include "api/api_error.h"
#include "http/percent_decode.h"
#include "http/query_string.h"

namespace tapro {
namespace {

// Well-formed UTF-8: shortest forms only, no surrogates, nothing past
// U+10FFFF. The databases refuse anything else, so it is refused here first.
bool is_utf8(std::string_view text) {
  // Indexed by sequence length: the smallest code point that needs that many bytes. C0 AF decodes
  // to 0x2F, below 0x80, so it is refused as overlong.
  constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    // Length 0 marks a byte that cannot start a character; letting it through would also leave
    // `at` unmoved and the loop endless.
    if (length == 0 || at + length > text.size()) return false;
    // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for two, three or four
    // bytes. E2 82 AC starts as 2 and ends as 0x20AC.
    std::uint32_t point = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t next = at + 1; next < at + length; ++next) {
      const auto byte = static_cast<unsigned char>(text[next]);
      if ((byte & 0xC0) != 0x80) return false;
      point = (point << 6) | (byte & 0x3Fu);
    }
    if (point < kSmallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
      return false;
    }
    at += length;
  }
  return true;
}

}  // namespace

std::optional<std::string> query_value(std::string_view target, std::string_view name) {
  const auto encoded = encoded_query_value(target, name);
  if (!encoded) return std::nullopt;
  const std::string key(name);
  auto decoded = percent_decode(*encoded);
  if (!decoded) throw bad_request("Query value " + key + " is not properly encoded");
  if (decoded->size() > kMaxQueryValueBytes) {
    throw bad_request("Query value " + key + " is longer than " +
                      std::to_string(kMaxQueryValueBytes) + " bytes");
  }
  if (decoded->find('\0') != std::string::npos) {
    throw bad_request("Query value " + key + " must not contain the NUL character");
  }
  if (!is_utf8(*decoded)) throw bad_request("Query value " + key + " is not valid UTF-8 text");
  return decoded;
}

}  // namespace tapro
