/*
 * Puts every HTTP route of the service on one router: GET /health is built here, and the rest come
 * from each feature's own add function, which gets the same context. The health handler awaits the
 * cached outcome of a write probe and answers 200 or 503, so a monitor that reads only the status
 * code still learns that writes fail. The worker pool in the context is held by reference, so it
 * must outlive the handlers.
 */
#include "app/service_routes.h"

#include "app/write_health.h"
#include "audit/audit_log_endpoints.h"
#include "auth/auth_endpoints.h"
#include "bars/bars_endpoints.h"
#include "customers/customers_endpoints.h"
#include "drinks/drinks_endpoints.h"
#include "events/events_endpoint.h"
#include "http/json.h"
#include "operators/operator_endpoints.h"
#include "orders/orders_endpoints.h"
#include "payments/payments_endpoints.h"
#include "plans/plans_endpoints.h"
#include "reports/reports_endpoints.h"
#include "settings/settings_endpoints.h"
#include "setup/setup_endpoints.h"
#include "tabs/tabs_endpoints.h"
#include "users/users_endpoints.h"
#include "warehouse/warehouse_endpoints.h"

namespace tapro {
namespace {

// Up, and whether writes work: a service whose every write fails is not
// healthy, though it answers. It names itself and its version, so a till
// told an address can tell a Tapro service of a version it speaks.
RouteHandler health(ServiceContext& context) {
  // Made once, when the route is added, and shared by every copy of the handler, so all requests
  // use one cached outcome and one running probe. Made per request, it would probe every time.
  auto writes = std::make_shared<WriteHealth>(context.pool);
  return [writes](const Request&, const PathParams&) -> asio::awaitable<Reply> {
    const WriteHealth::State state = co_await writes->current();
    nlohmann::json answer = {{"service", "tapro"}, {"version", TAPRO_VERSION}};
    if (state.ok) {
      answer.update({{"status", "ok"}, {"writes", "ok"}});
      co_return json_response(http::status::ok, answer);
    }
    // The message is the failure's public text, since this handler checks no sign-in; the
    // exception's own text goes to the log only.
    answer.update({{"status", "degraded"}, {"writes", "failing"}, {"message", state.message}});
    co_return json_response(http::status::service_unavailable, answer);
  };
}

}  // namespace

void add_service_routes(Router& router, ServiceContext& context) {
  router.add(http::verb::get, "/health", health(context));
  add_auth_endpoints(router, context);
  add_setup_endpoints(router, context);
  add_users_endpoints(router, context);
  add_bars_endpoints(router, context);
  add_settings_endpoints(router, context);
  add_tabs_endpoints(router, context);
  add_orders_endpoints(router, context);
  add_payments_endpoints(router, context);
  add_audit_log_endpoints(router, context);
  add_events_endpoint(router, context);
  add_plans_endpoints(router, context);
  add_reports_endpoints(router, context);
  add_operator_endpoints(router, context);
  add_customers_endpoints(router, context);
  add_drinks_endpoints(router, context);
  add_warehouse_endpoints(router, context);
}

}  // namespace tapro
