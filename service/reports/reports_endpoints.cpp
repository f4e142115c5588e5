/*
 * Answers the managers' report requests as JSON. Each handler here takes the business from the
 * session, asks a function of the drink or staff figures for its rows, and reshapes them, with
 * money passing from integer cents through hundredths_json. The drink reports also read a bar
 * filter from the request, while the staff reports cover the whole business. add_reports_endpoints
 * binds these handlers, and the two declared in cash_up.h, to their GET paths.
 */
#include "reports/reports_endpoints.h"

#include "api/money.h"
#include "api/nullable_text.h"
#include "api/routes.h"
#include "http/json.h"
#include "reports/cash_up.h"
#include "reports/drink_reports.h"
#include "reports/staff_sales.h"

namespace tapro {
namespace {

constexpr int kTopDrinks = 20;

// The staff who opened tabs. A leaderboard period adds its own names for the
// same figures ("weekly_sales", "monthly_transactions").
nlohmann::json bartender_rows(const std::vector<PersonSales>& people,
                              const std::string& period_name = "") {
  // Made an array from the start, so a business without sales gets an empty list and not null.
  nlohmann::json rows = nlohmann::json::array();
  for (const PersonSales& person : people) {
    nlohmann::json row{{"user_id", person.id},
                       {"bartender_name", text_or_null_json(person.name)},
                       {"total_sales", hundredths_json(person.sales_cents)},
                       {"transaction_count", person.lines},
                       {"tabs_opened", person.tabs}};
    if (!period_name.empty()) {
      // Copied from the row, so the two names cannot come to hold different values.
      row[period_name + "_sales"] = row["total_sales"];
      row[period_name + "_transactions"] = row["transaction_count"];
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

Response bartender_sales(Call& call) {
  // With nullopt no time bounds enter the query, so the figures cover all time.
  return json_response(http::status::ok, bartender_rows(sales_by_tab_opener(
                                             call.db, call.session.business_id, std::nullopt)));
}

Response weekly_performers(Call& call) {
  // The current calendar week, not the last seven days: on a Monday morning the sales listed are
  // those since midnight UTC.
  return json_response(
      http::status::ok,
      bartender_rows(sales_by_tab_opener(call.db, call.session.business_id, week_of(call.now)),
                     "weekly"));
}

Response monthly_top_performers(Call& call) {
  return json_response(
      http::status::ok,
      bartender_rows(sales_by_tab_opener(call.db, call.session.business_id, month_of(call.now)),
                     "monthly"));
}

Response waiter_sales(Call& call) {
  nlohmann::json rows = nlohmann::json::array();
  // Each row is a customer record that owns tabs, sent under the name waiter_name.
  for (const PersonSales& owner : sales_by_tab_owner(call.db, call.session.business_id)) {
    rows.push_back({{"customer_id", owner.id},
                    {"waiter_name", text_or_null_json(owner.name)},
                    {"total_sales", hundredths_json(owner.sales_cents)},
                    {"transaction_count", owner.lines},
                    {"tabs_count", owner.tabs}});
  }
  return json_response(http::status::ok, rows);
}

Response top_drinks_report(Call& call) {
  const BarFilter bar = BarFilter::of(call);
  nlohmann::json rows = nlohmann::json::array();
  for (const DrinkSales& drink : top_drinks(call.db, call.session.business_id, bar, kTopDrinks)) {
    rows.push_back({{"drink_name", drink.drink_name},
                    {"order_count", drink.lines},
                    {"quantity_sold", drink.quantity},
                    {"total_revenue", hundredths_json(drink.revenue_cents)}});
  }
  return json_response(http::status::ok, rows);
}

Response stock_flow_report(Call& call) {
  const BarFilter bar = BarFilter::of(call);
  nlohmann::json rows = nlohmann::json::array();
  for (const DrinkFlow& drink : stock_flow(call.db, call.session.business_id, bar)) {
    // Stock and sales are whole units but transfers are hundredths, so the variance is in
    // hundredths too: stock 30, 5000 moved in and 24 sold give 3000 - (5000 - 2400) = 400, which
    // is 4 units.
    rows.push_back({{"drink_name", drink.drink_name},
                    {"bar_name", text_or_null_json(drink.bar_name)},
                    {"transferred_in", hundredths_json(drink.transferred_in_hundredths)},
                    {"sold", drink.sold},
                    {"current_stock", drink.current_stock},
                    {"variance", hundredths_json(drink.variance_hundredths())}});
  }
  return json_response(http::status::ok, rows);
}

}  // namespace

void add_reports_endpoints(Router& router, ServiceContext& context) {
  // A report added through this helper gets the same verb and access level as the others.
  const auto report = [&](const char* path, Handler handler) {
    router.add(http::verb::get, path, staff_route(context, Access::managers(), std::move(handler)));
  };
  report("/reports/bartender-sales", bartender_sales);
  report("/reports/waiter-sales", waiter_sales);
  report("/reports/weekly-performers", weekly_performers);
  report("/reports/monthly-top-performers", monthly_top_performers);
  report("/reports/top-drinks", top_drinks_report);
  report("/reports/stock-flow", stock_flow_report);
  report("/reports/takings", takings_report);
  report("/reports/end-of-day", end_of_day_report);
}

}  // namespace tapro
