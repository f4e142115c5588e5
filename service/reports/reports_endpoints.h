// The managers' reports: GET /reports/bartender-sales, /reports/waiter-sales,
// /reports/weekly-performers, /reports/monthly-top-performers,
// /reports/top-drinks and /reports/stock-flow (the last two take bar_id).
#pragma once

#include "api/service_context.h"
#include "http/router.h"

namespace tapro {

void add_reports_endpoints(Router& router, ServiceContext& context);

}  // namespace tapro
