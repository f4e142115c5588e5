// The activity log: POST /audit-logs records an entry in the name of the
// signed-in user (names in the body are ignored), keeping its `bar_id` as the
// client sent it, reserved ids included; GET /audit-logs answers the newest
// entries first: 500 by default, at most 5,000 per request, narrowed by
// `bar_id` (see BarFilter), `since` and `until` (ISO times; since inclusive,
// until exclusive).
#pragma once

#include "api/service_context.h"
#include "http/router.h"

namespace tapro {

void add_audit_log_endpoints(Router& router, ServiceContext& context);

}  // namespace tapro
