// Payments of tabs: POST /payments.
#pragma once

#include "api/service_context.h"
#include "http/router.h"

namespace tapro {

void add_payments_endpoints(Router& router, ServiceContext& context);

}  // namespace tapro
