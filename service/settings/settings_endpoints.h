// GET /settings, PUT /settings/:key and POST /settings/supervisorPassword/verify.
// The supervisor password is kept only as an argon2id hash and never
// answered; GET /settings tells only whether one is set.
#pragma once

#include "api/service_context.h"
#include "http/router.h"

namespace tapro {

void add_settings_endpoints(Router& router, ServiceContext& context);

}  // namespace tapro
