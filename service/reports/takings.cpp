/*
 * Adds up the money taken from two sources, payments on tabs and walk-in order lines, for one bar
 * or all. The two query functions return rows of one shape, the caller's columns followed by a sum
 * in cents and a count, so add_to can merge either kind. takings_in groups both by payment method
 * and also keeps a total per source, while takings_by_staff groups them by the person recorded on
 * them. Lines on tabs are left out, because their money is counted when it is paid.
 */
#include "reports/takings.h"

#include <algorithm>
#include <map>

#include "api/money.h"

namespace tapro {
namespace {

nlohmann::json money_json(const MoneyCount& money) {
  return {{"total", hundredths_json(money.cents)}, {"count", money.count}};
}

// Payments carry no bar; they count for the bar of their tab, joined only
// when one bar is asked for.
Rows tab_payment_rows(Database& db, const std::string& business_id, const BarFilter& bar,
                      const ReportPeriod& period, std::string_view columns,
                      std::string_view group_by) {
  Params params{business_id, period.from, period.until};
  // Called after the business and period are bound, since its own value belongs to the last
  // condition of the WHERE clause.
  const std::string bar_condition = bar.condition("t.bar_id", params);
  const std::string_view tabs =
      bar_condition.empty() ? ""
                            : " JOIN tabs t ON t.business_id = p.business_id AND t.id = p.tab_id";
  return db.query(
      sql_of({"SELECT ", columns, ", SUM(p.amount_cents), COUNT(*) FROM payments p", tabs,
              " WHERE p.business_id = ? AND p.created_at >= ? AND p.created_at < ?", bar_condition,
              " GROUP BY ", group_by}),
      params);
}

Rows walk_in_rows(Database& db, const std::string& business_id, const BarFilter& bar,
                  const ReportPeriod& period, std::string_view columns, std::string_view group_by) {
  Params params{business_id, period.from, period.until};
  // The lines of one cart share a tab_id, so counting distinct ids counts sales: a cart of 3 lines
  // is 1.
  std::string sql = sql_of({"SELECT ", columns,
                            ", SUM(o.quantity * o.unit_price_cents), COUNT(DISTINCT o.tab_id) "
                            "FROM orders o WHERE o.business_id = ? AND o.walk_in = 1 "
                            "AND o.created_at >= ? AND o.created_at < ?"});
  sql += bar.condition("o.bar_id", params);
  sql += sql_of({" GROUP BY ", group_by});
  return db.query(sql, params);
}

// Adds to what is there, so a method or person found in both sources gets one figure. The count
// must stand in the column right after the sum.
void add_to(MoneyCount& money, const Row& row, int first_column) {
  money.cents += row.integer(first_column);
  money.count += row.integer(first_column + 1);
}

}  // namespace

nlohmann::json Takings::to_json() const {
  nlohmann::json methods = nlohmann::json::array();
  for (const MethodTakings& method : by_method) {
    nlohmann::json row = money_json(method.money);
    row["payment_method"] = method.payment_method;
    methods.push_back(std::move(row));
  }
  // Tab payments of 5000 cents in 2 and walk-in sales of 1500 in 3 give a total of 6500 and 5
  // transactions.
  return {{"total", hundredths_json(tab_payments.cents + walk_in_sales.cents)},
          {"transactions", tab_payments.count + walk_in_sales.count},
          {"tab_payments", money_json(tab_payments)},
          {"walk_in_sales", money_json(walk_in_sales)},
          {"by_method", std::move(methods)}};
}

Takings takings_in(Database& db, const std::string& business_id, const BarFilter& bar,
                   const ReportPeriod& period) {
  Takings takings;
  std::map<std::string, MoneyCount> methods;
  for (const Row& row :
       tab_payment_rows(db, business_id, bar, period, "p.payment_method", "p.payment_method")) {
    add_to(takings.tab_payments, row, 1);
    add_to(methods[row.text(0)], row, 1);
  }
  for (const Row& row :
       walk_in_rows(db, business_id, bar, period, "o.payment_method", "o.payment_method")) {
    add_to(takings.walk_in_sales, row, 1);
    // A walk-in line without a recorded method counts as cash, in the same entry as the cash
    // payments.
    add_to(methods[row.optional_text(0).value_or("cash")], row, 1);
  }
  for (auto& [method, money] : methods) takings.by_method.push_back({method, money});
  // The map yields the methods by name and a stable sort keeps that order among equals, so ties
  // come out alphabetically.
  std::stable_sort(takings.by_method.begin(), takings.by_method.end(),
                   [](const auto& a, const auto& b) { return a.money.cents > b.money.cents; });
  return takings;
}

std::vector<StaffTakings> takings_by_staff(Database& db, const std::string& business_id,
                                           const BarFilter& bar, const ReportPeriod& period) {
  std::map<std::string, StaffTakings> people;
  const auto add = [&](const Rows& rows) {
    for (const Row& row : rows) {
      StaffTakings& taker = people[row.text(0)];
      taker.user_id = row.text(0);
      // Walk-in rows are added last, so their name stands for a person found in both sources.
      taker.user_name = row.text(1);
      // The money starts at column 2 here, after the id and the name.
      add_to(taker.money, row, 2);
    }
  };
  // MAX picks one name when a person's rows carry several, which keeps them to one row per id.
  add(tab_payment_rows(db, business_id, bar, period, "p.created_by, MAX(p.created_by_name)",
                       "p.created_by"));
  add(walk_in_rows(db, business_id, bar, period, "o.created_by, MAX(o.created_by_name)",
                   "o.created_by"));
  std::vector<StaffTakings> staff;
  for (auto& [id, taker] : people) staff.push_back(std::move(taker));
  std::stable_sort(staff.begin(), staff.end(),
                   [](const auto& a, const auto& b) { return a.money.cents > b.money.cents; });
  return staff;
}

}  // namespace tapro
