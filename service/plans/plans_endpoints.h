// The plan catalogue: the public GET /plans (active plans) and the operator's
// /super-admin/plans. A deleted plan leaves the catalogue but keeps its caps
// and name for the businesses still on it.
#pragma once

#include "api/service_context.h"
#include "http/router.h"

namespace tapro {

void add_plans_endpoints(Router& router, ServiceContext& context);

}  // namespace tapro
