// POST /auth/login and POST /auth/refresh.
#pragma once

#include "api/service_context.h"
#include "http/router.h"

namespace tapro {

void add_auth_endpoints(Router& router, ServiceContext& context);

}  // namespace tapro
