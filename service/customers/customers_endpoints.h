// The register of customers who own tabs (mostly the serving staff, or a
// table made by quick add): GET/POST /customers, PUT/DELETE /customers/:id.
#pragma once

#include "api/service_context.h"
#include "http/router.h"

namespace tapro {

void add_customers_endpoints(Router& router, ServiceContext& context);

}  // namespace tapro
