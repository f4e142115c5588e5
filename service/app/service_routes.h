// Every route of the service, staff, operator and public, on one router.
#pragma once

#include "api/service_context.h"
#include "http/router.h"

namespace tapro {

void add_service_routes(Router& router, ServiceContext& context);

}  // namespace tapro
