// The service's notion of now, and its times as text. Production reads the
// system clock; tests pass a clock they can move forward to see tokens and
// approvals expire.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tapro {

using TimePoint = std::chrono::system_clock::time_point;
using Clock = std::function<TimePoint()>;
// Milliseconds since 1970 hold any four-digit year; a TimePoint (in
// nanoseconds) ends in 2262.
using IsoMilliseconds = std::chrono::sys_time<std::chrono::milliseconds>;

// The days the service takes times on: whatever a bar records falls inside,
// and arithmetic on a TimePoint stays far from its limits.
inline constexpr std::chrono::sys_days kFirstDay{std::chrono::year{2000} / 1 / 1};
inline constexpr std::chrono::sys_days kLastDay{std::chrono::year{2100} / 12 / 31};

Clock system_clock();

// "2026-01-31T14:05:09.123Z": UTC, with a 'T', sorting as text in time order.
std::string iso_time(TimePoint time);

// Reads "2026-01-31T14:05:09.123Z" and its shorter forms (no fraction, no
// 'Z', a space for the 'T') of any year from 0000 to 9999; nothing for any
// other text or an impossible date.
std::optional<IsoMilliseconds> read_iso_time(std::string_view text);

// As read_iso_time, as a TimePoint; nothing for a day outside kFirstDay to
// kLastDay either.
std::optional<TimePoint> parse_iso_time(std::string_view text);

// Times and dates a client sends (query bounds, the times of restored
// records), taken only from kFirstDay to kLastDay. Every refusal is a 400
// naming the field.
//
// An ISO time as read_iso_time reads it, or a date YYYY-MM-DD (its midnight,
// UTC).
TimePoint client_time(std::string_view text, const std::string& field);
// A date written YYYY-MM-DD.
std::chrono::sys_days client_date(std::string_view text, const std::string& field);

}  // namespace tapro
