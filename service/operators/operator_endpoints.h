// The operator console's endpoints under /super-admin/: sign-in, businesses
// (list, create with the owner's administrator account, update, suspend and
// activate), every business's users, and the operator's password.
#pragma once

#include "api/service_context.h"
#include "http/router.h"

namespace tapro {

void add_operator_endpoints(Router& router, ServiceContext& context);

}  // namespace tapro
