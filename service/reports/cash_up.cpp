/*
 * Answers two money reports: the takings of a period, and the closing of one day with its takings,
 * open tabs, removals, price overrides and staff totals. Each handler first turns the query into a
 * BarFilter and a ReportPeriod and hands the same pair to each section, so the sections agree on
 * bar and time. The queries here treat a period as half-open: a record made exactly at its until
 * belongs to the next one. Takings and staff sums come from the takings helpers, and the other
 * sections run their own SQL.
 */
#include "reports/cash_up.h"

#include "api/api_error.h"
#include "api/money.h"
#include "api/nullable_text.h"
#include "http/json.h"
#include "reports/takings.h"

namespace tapro {
namespace {

// The removals the tills log, one entry per order line taken off a tab.
constexpr const char* kRemovalAction = "Removed order:%";

// Absent and empty both become null, so the answers echo them alike and end_of_day_report can test
// for a missing date with one check.
nlohmann::json query_or_null(const Call& call, std::string_view field) {
  const auto value = call.query(field);
  return value && !value->empty() ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// Tabs still open at the end of the day: opened by then and not closed
// since, oldest first.
nlohmann::json open_tabs_left(Call& call, const BarFilter& bar, const ReportPeriod& day) {
  // Only the end of the day is bound, so a tab left open since an earlier day is listed too. These
  // two values must stand in the order of the question marks, and the bar filter adds its own
  // after them.
  Params params{call.session.business_id, day.until};
  // The LEFT JOIN keeps tabs without a matching customer, whose customer_name is then null.
  std::string sql =
      "SELECT t.id, c.name, t.opened_at, t.opened_by_name, t.total_cents - t.paid_cents "
      "FROM tabs t LEFT JOIN customers c ON c.business_id = t.business_id AND c.id = t.customer_id "
      "WHERE t.business_id = ? AND t.status = 'open' AND t.opened_at < ?";
  sql += bar.condition("t.bar_id", params);
  sql += " ORDER BY t.opened_at, t.id";
  nlohmann::json tabs = nlohmann::json::array();
  std::int64_t unpaid_cents = 0;
  for (const Row& row : call.db.query(sql, params)) {
    // Summed in whole cents and converted once at the end, so no rounding builds up: tabs owing
    // 1250 and 300 give 1550 cents.
    unpaid_cents += row.integer(4);
    tabs.push_back({{"id", row.text(0)},
                    {"customer_name", text_or_null_json(row.optional_text(1))},
                    {"opened_at", row.text(2)},
                    {"opened_by_name", row.text(3)},
                    {"unpaid_balance", hundredths_json(row.integer(4))}});
  }
  // The count must stay ahead of the list: braced values are evaluated left to right, and tabs is
  // moved from in the last one.
  return {{"count", tabs.size()},
          {"unpaid_total", hundredths_json(unpaid_cents)},
          {"tabs", std::move(tabs)}};
}

// `{count, entries}` of the day's rows that `sql` selects (its first three
// parameters the business and the day's bounds), one entry per row, in time
// order, within the bar filter.
template <typename Entry>
nlohmann::json day_entries(Call& call, const BarFilter& bar, std::string sql, Params params,
                           Entry entry_of) {
  // The condition is simply appended, so the given SQL must end inside its WHERE clause and have
  // no ORDER BY. Its table needs the columns bar_id, created_at and id. Both sql and params are
  // copies, so extending them does not touch the caller's.
  sql += bar.condition("bar_id", params);
  sql += " ORDER BY created_at, id";
  nlohmann::json entries = nlohmann::json::array();
  for (const Row& row : call.db.query(sql, params)) entries.push_back(entry_of(row));
  return {{"count", entries.size()}, {"entries", std::move(entries)}};
}

// The pattern is the fourth bound value, ahead of any the bar filter adds. It matches by how the
// action text begins, so rewording the logged action would empty this section without an error.
nlohmann::json removals_in(Call& call, const BarFilter& bar, const ReportPeriod& day) {
  return day_entries(
      call, bar,
      "SELECT created_at, user_name, action, details FROM audit_logs WHERE business_id = ? "
      "AND created_at >= ? AND created_at < ? AND action LIKE ?",
      {call.session.business_id, day.from, day.until, kRemovalAction}, [](const Row& row) {
        return nlohmann::json{{"created_at", row.text(0)},
                              {"user_name", row.text(1)},
                              {"action", row.text(2)},
                              {"details", row.text(3)}};
      });
}

// The lines charged other than their list price, read from the lines
// themselves so the day's figures and their explanation agree.
nlohmann::json price_overrides_in(Call& call, const BarFilter& bar, const ReportPeriod& day) {
  // A line is picked by its price_override_by, not by comparing prices, so an approved line whose
  // two prices are equal is listed as well. The lambda reads columns 0 to 7 by position and must
  // follow the SELECT.
  return day_entries(call, bar,
                     "SELECT created_at, created_by_name, drink_name, quantity, list_price_cents, "
                     "unit_price_cents, price_override_reason, price_override_by FROM orders "
                     "WHERE business_id = ? AND created_at >= ? AND created_at < ? "
                     "AND price_override_by IS NOT NULL",
                     {call.session.business_id, day.from, day.until}, [](const Row& row) {
                       return nlohmann::json{{"created_at", row.text(0)},
                                             {"user_name", row.text(1)},
                                             {"drink_name", row.text(2)},
                                             {"quantity", row.integer(3)},
                                             {"list_price", hundredths_json(row.integer(4))},
                                             {"unit_price", hundredths_json(row.integer(5))},
                                             {"reason", row.text(6)},
                                             {"approved_by", row.text(7)}};
                     });
}

// Keeps the order in which takings_by_staff returns people and turns only the cents into the
// answer's amounts.
nlohmann::json staff_totals(Call& call, const BarFilter& bar, const ReportPeriod& day) {
  nlohmann::json staff = nlohmann::json::array();
  for (const StaffTakings& taker : takings_by_staff(call.db, call.session.business_id, bar, day)) {
    staff.push_back({{"user_id", taker.user_id},
                     {"user_name", taker.user_name},
                     {"total", hundredths_json(taker.money.cents)},
                     {"transactions", taker.money.count}});
  }
  return staff;
}

}  // namespace

// The filter is built first, so an unknown bar_id is refused before any takings are read. The
// query's own values are set beside the figures, so the answer tells which period and bar it was
// asked for.
Response takings_report(Call& call) {
  const BarFilter bar = BarFilter::of(call);
  const ReportPeriod period = days_of(call, "from", "to");
  nlohmann::json answer = takings_in(call.db, call.session.business_id, bar, period).to_json();
  answer["from"] = query_or_null(call, "from");
  answer["to"] = query_or_null(call, "to");
  answer["bar_id"] = query_or_null(call, "bar_id");
  return json_response(http::status::ok, answer);
}

Response end_of_day_report(Call& call) {
  const BarFilter bar = BarFilter::of(call);
  // Checked ahead of days_of, which takings_report also calls with bounds that may be missing;
  // closing needs one definite day.
  if (query_or_null(call, "date").is_null()) {
    throw bad_request("Field date is required: the day to close, written YYYY-MM-DD");
  }
  // Naming the same field for both ends narrows the period to that single day.
  const ReportPeriod day = days_of(call, "date", "date");
  return json_response(
      http::status::ok,
      {{"date", query_or_null(call, "date")},
       {"bar_id", query_or_null(call, "bar_id")},
       {"takings", takings_in(call.db, call.session.business_id, bar, day).to_json()},
       {"open_tabs", open_tabs_left(call, bar, day)},
       {"removals", removals_in(call, bar, day)},
       {"price_overrides", price_overrides_in(call, bar, day)},
       {"staff", staff_totals(call, bar, day)}});
}

}  // namespace tapro
