/*
 * Writes time points as UTC text and reads client text back into time points. The client readers
 * go through read_iso_time, which checks shape and calendar, then taken_time, which applies the
 * range of days and words the refusal; a bare date gets there by having midnight appended. Values
 * stay in IsoMilliseconds until the range check has passed, because a far year would overflow a
 * TimePoint.
 */
#include "api/clock.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "api/api_error.h"

namespace tapro {

Clock system_clock() {
  return [] { return std::chrono::system_clock::now(); };
}

std::string iso_time(TimePoint time) {
  const auto since_epoch = time.time_since_epoch();
  // Floor rounds towards the past, so the milliseconds left over are 0 to 999 even before 1970: -1
  // ms becomes second -1 plus 999 ms, where truncation would leave a negative fraction.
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
  // Checked before the loop, so no index runs past the end of the text.
  if (at + digits > text.size()) return -1;
  int number = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    number = number * 10 + (text[i] - '0');
  }
  return number;
}

bool within_taken_days(IsoMilliseconds time) {
  // kLastDay is the midnight that starts the last day; adding a day and comparing with < lets in
  // all of it, up to 23:59:59.999.
  return time >= kFirstDay && time < kLastDay + std::chrono::days(1);
}

std::optional<IsoMilliseconds> read_date(std::string_view text) {
  // Exactly ten characters put the appended 'T' at index 10, where read_iso_time looks for it.
  if (text.size() != 10) return std::nullopt;
  return read_iso_time(std::string(text) + "T00:00:00");
}

TimePoint taken_time(IsoMilliseconds time, const std::string& field, const char* what) {
  if (!within_taken_days(time)) {
    throw bad_request("Field " + field + " must be " + what + " from " +
                      iso_time(kFirstDay).substr(0, 10) + " to " +
                      iso_time(kLastDay).substr(0, 10));
  }
  return TimePoint(time);
}

}  // namespace

std::optional<IsoMilliseconds> read_iso_time(std::string_view text) {
  using namespace std::chrono;
  if (text.ends_with('Z')) text.remove_suffix(1);
  // The size test comes first, so the fixed positions after it exist. Text with an offset such as
  // +02:00 gets past here but fails below, where only a '.' may follow the seconds.
  if (text.size() < 19 || text[4] != '-' || text[7] != '-' ||
      (text[10] != 'T' && text[10] != ' ') || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  const int year_number = digits_at(text, 0, 4);
  const int month_number = digits_at(text, 5, 2);
  const int day_number = digits_at(text, 8, 2);
  const int hour = digits_at(text, 11, 2);
  const int minute = digits_at(text, 14, 2);
  const int second = digits_at(text, 17, 2);
  if (year_number < 0 || month_number < 0 || day_number < 0 || hour < 0 || hour > 23 ||
      minute < 0 || minute > 59 || second < 0 || second > 59) {
    return std::nullopt;
  }
  const year_month_day date{year{year_number}, month{static_cast<unsigned>(month_number)},
                            day{static_cast<unsigned>(day_number)}};
  if (!date.ok()) return std::nullopt;  // 31 February and the like
  int millis = 0;
  if (text.size() > 19) {
    // 20 skips the 19 characters up to the seconds and the point; a point with nothing after it
    // gives 0 and is refused. Nine digits at most still fit an int.
    const std::size_t fraction = text.size() - 20;
    if (text[19] != '.' || fraction < 1 || fraction > 9 || digits_at(text, 20, fraction) < 0) {
      return std::nullopt;
    }
    // Digits past the third are checked but cut, not rounded: .1239 gives 123. Shorter fractions
    // are scaled up: .5 reads as 5, then becomes 500.
    millis = digits_at(text, 20, std::min<std::size_t>(fraction, 3));
    for (std::size_t i = fraction; i < 3; ++i) millis *= 10;
  }
  return IsoMilliseconds(sys_days(date)) + hours(hour) + minutes(minute) + seconds(second) +
         milliseconds(millis);
}

std::optional<TimePoint> parse_iso_time(std::string_view text) {
  const auto time = read_iso_time(text);
  if (!time || !within_taken_days(*time)) return std::nullopt;
  return TimePoint(*time);
}

TimePoint client_time(std::string_view text, const std::string& field) {
  auto time = read_iso_time(text);
  if (!time) time = read_date(text);
  if (!time) {
    throw bad_request("Field " + field +
                      " must be a date or an ISO time such as 2026-01-31T14:00:00Z");
  }
  return taken_time(*time, field, "a time");
}

std::chrono::sys_days client_date(std::string_view text, const std::string& field) {
  const auto date = read_date(text);
  if (!date) throw bad_request("Field " + field + " must be a date written YYYY-MM-DD");
  // The time is already midnight, so floor changes the type and not the value.
  return std::chrono::floor<std::chrono::days>(taken_time(*date, field, "a date"));
}

}  // namespace tapro
