/*
 * Turns a moment, or two dates from a query, into a half-open text range whose end is the first
 * midnight no longer counted, so that periods which follow each other share no time.
 */
#include "reports/report_period.h"

#include "api/clock.h"

namespace tapro {

using std::chrono::days;
using std::chrono::sys_days;

ReportPeriod week_of(TimePoint now) {
  const sys_days today = std::chrono::floor<days>(now);
  // ISO numbers Monday 1 and Sunday 7, so a Sunday goes back 6 days and a Monday stays put.
  const unsigned days_since_monday = std::chrono::weekday(today).iso_encoding() - 1;
  const sys_days monday = today - days(days_since_monday);
  return {iso_time(monday), iso_time(monday + days(7))};
}

ReportPeriod month_of(TimePoint now) {
  const std::chrono::year_month_day today(std::chrono::floor<days>(now));
  const auto month = today.year() / today.month();
  // Adding to a year and month carries over the year: December is followed by January of the next.
  const auto next = month + std::chrono::months(1);
  return {iso_time(sys_days(month / 1)), iso_time(sys_days(next / 1))};
}

namespace {

// Far enough before and after any stored time that every time compares
// inside them as text.
constexpr const char* kBeforeAnyTime = "0000";
constexpr const char* kAfterAnyTime = "9999";

std::optional<sys_days> query_date(const Call& call, const std::string& field) {
  const auto text = call.query(field);
  if (!text || text->empty()) return std::nullopt;
  return client_date(*text, field);
}

}  // namespace

ReportPeriod days_of(const Call& call, const std::string& from_field, const std::string& to_field) {
  const auto first = query_date(call, from_field);
  const auto last = query_date(call, to_field);
  // The last date is included by ending at the midnight after it: 31 March ends at 1 April 00:00.
  return {first ? iso_time(*first) : kBeforeAnyTime,
          last ? iso_time(*last + days(1)) : kAfterAnyTime};
}

}  // namespace tapro
