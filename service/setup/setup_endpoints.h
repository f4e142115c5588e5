// GET /setup and POST /setup: the first run, which creates the service's
// first business and its owner's administrator account and signs the owner
// in. Open to anyone while no business exists; from another machine it
// needs the set-up code printed at start (setup/setup_code.h).
#pragma once

#include "api/service_context.h"
#include "http/router.h"

namespace tapro {

void add_setup_endpoints(Router& router, ServiceContext& context);

}  // namespace tapro
