#include "api/clock.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string_view>

namespace tapro {

Clock system_clock() {
  return [] { return std::chrono::system_clock::now(); };
}

std::string iso_time(TimePoint time) {
  const auto since_epoch = time.time_since_epoch();
  const auto seconds = std::chrono::floor<std::chrono::seconds>(since_epoch);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch - seconds);
  const std::time_t whole = static_cast<std::time_t>(seconds.count());
  std::tm utc{};
  gmtime_r(&whole, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(millis.count()));
  return text;
}

namespace {

// The number in text[at, at + digits), or -1 when any of it is not a digit.
int digits_at(std::string_view text, std::size_t at, std::size_t digits) {
  if (at + digits > text.size()) return -1;
  int number = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    number = number * 10 + (text[i] - '0');
  }
  return number;
}

}  // namespace

std::optional<TimePoint> parse_iso_time(std::string_view text) {
  if (text.ends_with('Z')) text.remove_suffix(1);
  if (text.size() < 19 || text[4] != '-' || text[7] != '-' ||
      (text[10] != 'T' && text[10] != ' ') || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  std::tm utc{};
  utc.tm_year = digits_at(text, 0, 4) - 1900;
  utc.tm_mon = digits_at(text, 5, 2) - 1;
  utc.tm_mday = digits_at(text, 8, 2);
  utc.tm_hour = digits_at(text, 11, 2);
  utc.tm_min = digits_at(text, 14, 2);
  utc.tm_sec = digits_at(text, 17, 2);
  int millis = 0;
  if (text.size() > 19) {
    const std::size_t fraction = text.size() - 20;
    if (text[19] != '.' || fraction < 1 || fraction > 9 || digits_at(text, 20, fraction) < 0) {
      return std::nullopt;
    }
    millis = digits_at(text, 20, std::min<std::size_t>(fraction, 3));
    for (std::size_t i = fraction; i < 3; ++i) millis *= 10;
  }
  const std::tm asked = utc;
  const std::time_t seconds = timegm(&utc);
  // timegm normalises 31 February into March; a changed field means no such time.
  if (asked.tm_year < 0 || asked.tm_mon < 0 || asked.tm_mday < 1 || asked.tm_hour < 0 ||
      asked.tm_min < 0 || asked.tm_sec < 0 || utc.tm_year != asked.tm_year ||
      utc.tm_mon != asked.tm_mon || utc.tm_mday != asked.tm_mday || utc.tm_hour != asked.tm_hour ||
      utc.tm_min != asked.tm_min || utc.tm_sec != asked.tm_sec) {
    return std::nullopt;
  }
  return std::chrono::system_clock::from_time_t(seconds) + std::chrono::milliseconds(millis);
}

}  // namespace tapro
