// GET /events: the caller's business's live events as Server-Sent Events
// (`data: {json}` frames), with a comment heartbeat.
#pragma once

#include "api/service_context.h"
#include "http/router.h"

namespace tapro {

void add_events_endpoint(Router& router, ServiceContext& context);

}  // namespace tapro
