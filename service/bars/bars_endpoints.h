// Bars of a business: GET/POST /bars, PUT/DELETE /bars/:id.
#pragma once

#include "api/service_context.h"
#include "http/router.h"

namespace tapro {

void add_bars_endpoints(Router& router, ServiceContext& context);

}  // namespace tapro
