// Tabs: GET/POST /tabs, PUT/DELETE /tabs/:id and
// POST /customers/:id/open-tab.
#pragma once

#include "api/service_context.h"
#include "http/router.h"

namespace tapro {

void add_tabs_endpoints(Router& router, ServiceContext& context);

}  // namespace tapro
