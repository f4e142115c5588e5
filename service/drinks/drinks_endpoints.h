// The drinks catalogue: GET/POST /drinks, PUT/DELETE /drinks/:id,
// PUT /drinks/:id/barcode and PUT /drinks/:id/stock.
#pragma once

#include "api/service_context.h"
#include "http/router.h"

namespace tapro {

void add_drinks_endpoints(Router& router, ServiceContext& context);

}  // namespace tapro
