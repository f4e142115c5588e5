// The money a business took in a period, from its own records: payments on
// tabs and walk-in sale lines (a walk-in sale is the lines of one cart),
// never from the activity log. Sums are exact hundredths.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bars/bar_filter.h"
#include "reports/report_period.h"
#include "store/database.h"

namespace tapro {

struct MoneyCount {
  std::int64_t cents = 0;
  std::int64_t count = 0;
};

struct MethodTakings {
  std::string payment_method;
  MoneyCount money;
};

struct Takings {
  MoneyCount tab_payments;
  MoneyCount walk_in_sales;
  std::vector<MethodTakings> by_method;  // highest total first

  // {"total", "transactions", "tab_payments", "walk_in_sales", "by_method"}
  nlohmann::json to_json() const;
};

struct StaffTakings {
  std::string user_id;
  std::string user_name;
  MoneyCount money;  // count: tab payments taken and walk-in sales made
};

Takings takings_in(Database& db, const std::string& business_id, const BarFilter& bar,
                   const ReportPeriod& period);

// Who took the money, highest total first.
std::vector<StaffTakings> takings_by_staff(Database& db, const std::string& business_id,
                                           const BarFilter& bar, const ReportPeriod& period);

}  // namespace tapro
