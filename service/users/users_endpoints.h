// Staff accounts of a business: GET/POST /users, PUT/DELETE /users/:id.
#pragma once

#include "api/service_context.h"
#include "http/router.h"

namespace tapro {

void add_users_endpoints(Router& router, ServiceContext& context);

}  // namespace tapro
