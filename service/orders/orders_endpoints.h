// Order lines: GET/POST /tabs/:id/orders, DELETE /tabs/:id/orders/:orderId,
// and POST /orders for walk-in sale lines (and tab orders replayed from the
// client's offline queue).
#pragma once

#include "api/service_context.h"
#include "http/router.h"

namespace tapro {

void add_orders_endpoints(Router& router, ServiceContext& context);

}  // namespace tapro
