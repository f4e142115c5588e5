// The calendar periods of the leaderboards, in UTC: the week starts on
// Monday 00:00, the month on its first day at 00:00.
#pragma once

#include <string>

#include "api/call.h"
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

// The whole UTC days from the query's date `from_field` to the date
// `to_field` (both YYYY-MM-DD, inclusive); a date left out leaves that side
// open. Throws a 400 naming the field for a text that is not a date.
ReportPeriod days_of(const Call& call, const std::string& from_field, const std::string& to_field);

}  // namespace tapro
