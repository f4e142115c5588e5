#include "reports/report_period.h"

namespace tapro {

using std::chrono::days;
using std::chrono::sys_days;

ReportPeriod week_of(TimePoint now) {
  const sys_days today = std::chrono::floor<days>(now);
  const unsigned days_since_monday = std::chrono::weekday(today).iso_encoding() - 1;
  const sys_days monday = today - days(days_since_monday);
  return {iso_time(monday), iso_time(monday + days(7))};
}

ReportPeriod month_of(TimePoint now) {
  const std::chrono::year_month_day today(std::chrono::floor<days>(now));
  const auto month = today.year() / today.month();
  const auto next = month + std::chrono::months(1);
  return {iso_time(sys_days(month / 1)), iso_time(sys_days(next / 1))};
}

}  // namespace tapro
