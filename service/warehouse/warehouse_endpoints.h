// The store room, for administrators and supervisors: GET/POST /warehouse,
// PUT/DELETE /warehouse/:id, POST /warehouse/import, POST /warehouse/transfer
// and GET /warehouse/transfers.
#pragma once

#include "api/service_context.h"
#include "http/router.h"

namespace tapro {

void add_warehouse_endpoints(Router& router, ServiceContext& context);

}  // namespace tapro
