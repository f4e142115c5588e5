// The managers' reports: GET /reports/bartender-sales, /reports/waiter-sales,
// /reports/weekly-performers, /reports/monthly-top-performers,
// /reports/top-drinks and /reports/stock-flow (both take bar_id), and
// /reports/takings and /reports/end-of-day (see cash_up.h).
#pragma once

#include "api/service_context.h"
#include "http/router.h"

namespace tapro {

void add_reports_endpoints(Router& router, ServiceContext& context);

}  // namespace tapro
