// The calendar periods of the leaderboards, in UTC: the week starts on
// Monday 00:00, the month on its first day at 00:00.
#pragma once

#include <string>

#include "api/clock.h"

namespace tapro {

// Times from `from` (inclusive) to `until` (exclusive) as ISO texts, which
// compare with the stored times as text.
struct ReportPeriod {
  std::string from;
  std::string until;
};

ReportPeriod week_of(TimePoint now);
ReportPeriod month_of(TimePoint now);

}  // namespace tapro
