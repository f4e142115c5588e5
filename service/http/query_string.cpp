/*
 * Scans the query pair by pair and returns the first match; names are compared as sent, without
 * decoding.
 */
#include "http/query_string.h"

namespace tapro {

std::optional<std::string> encoded_query_value(std::string_view target, std::string_view name) {
  const auto question = target.find('?');
  if (question == std::string_view::npos) return std::nullopt;
  std::string_view query = target.substr(question + 1);
  query = query.substr(0, query.find('#'));
  while (!query.empty()) {
    const auto amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query.remove_prefix(amp == std::string_view::npos ? query.size() : amp + 1);
    const auto equals = pair.find('=');
    if (pair.substr(0, equals) != name) continue;
    // A name without "=" gives an empty value, which differs from an absent one.
    std::string value(equals == std::string_view::npos ? "" : pair.substr(equals + 1));
    // This must precede percent-decoding, which turns "%2B" into a real "+".
    for (char& c : value) {
      if (c == '+') c = ' ';
    }
    return value;
  }
  return std::nullopt;
}

}  // namespace tapro
