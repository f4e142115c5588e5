// Sales per person, from the order lines and tabs of one business. A line's
// amount is its quantity times its unit price. Highest sales first, then by
// name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "reports/report_period.h"
#include "store/database.h"

namespace tapro {

struct PersonSales {
  std::string id;                   // a user id, or a customer id
  std::optional<std::string> name;  // nothing when the customer record is gone
  std::int64_t sales_cents = 0;
  std::int64_t lines = 0;
  std::int64_t tabs = 0;
};

// The staff who opened tabs or rang walk-in lines. A tab's lines count for
// the user who opened it, whoever rang them; a walk-in line for the user who
// rang it. Within `period` lines count by the time they were rung and tabs by
// their opening time. The name is the account's; for an account that is gone,
// the name recorded on their latest tab, else on their latest walk-in line.
std::vector<PersonSales> sales_by_tab_opener(Database& db, const std::string& business_id,
                                             const std::optional<ReportPeriod>& period);

// The customer records that own tabs: the lines on their tabs and how many
// tabs they own. Walk-in lines belong to no one here.
std::vector<PersonSales> sales_by_tab_owner(Database& db, const std::string& business_id);

}  // namespace tapro
