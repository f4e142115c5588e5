// The service's notion of now. Production reads the system clock; tests pass
// a clock they can move forward to see tokens and approvals expire.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tapro {

using TimePoint = std::chrono::system_clock::time_point;
using Clock = std::function<TimePoint()>;

Clock system_clock();

// "2026-01-31T14:05:09.123Z": UTC, with a 'T', sorting as text in time order.
std::string iso_time(TimePoint time);

// Reads "2026-01-31T14:05:09.123Z" and its shorter forms (no fraction, no
// 'Z', a space for the 'T'); nothing for any other text or an impossible date.
std::optional<TimePoint> parse_iso_time(std::string_view text);

}  // namespace tapro
