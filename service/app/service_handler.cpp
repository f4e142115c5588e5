#include "app/service_handler.h"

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
#include "tabs/tabs_endpoints.h"
#include "users/users_endpoints.h"
#include "warehouse/warehouse_endpoints.h"

namespace tapro {
namespace {

asio::awaitable<Reply> health(const Request&, const PathParams&) {
  co_return json_response(http::status::ok, {{"status", "ok"}});
}

}  // namespace

ServiceHandler::ServiceHandler(CorsPolicy cors, ServiceContext& context) : cors_(std::move(cors)) {
  router_.add(http::verb::get, "/health", health);
  add_auth_endpoints(router_, context);
  add_users_endpoints(router_, context);
  add_bars_endpoints(router_, context);
  add_settings_endpoints(router_, context);
  add_tabs_endpoints(router_, context);
  add_orders_endpoints(router_, context);
  add_payments_endpoints(router_, context);
  add_audit_log_endpoints(router_, context);
  add_events_endpoint(router_, context);
  add_plans_endpoints(router_, context);
  add_reports_endpoints(router_, context);
  add_operator_endpoints(router_, context);
  add_customers_endpoints(router_, context);
  add_drinks_endpoints(router_, context);
  add_warehouse_endpoints(router_, context);
}

asio::awaitable<Reply> ServiceHandler::operator()(const Request& request) const {
  if (CorsPolicy::is_preflight(request)) co_return cors_.answer_preflight(request);
  Reply reply = co_await router_.dispatch(request);
  cors_.decorate(request, reply.response);
  co_return reply;
}

}  // namespace tapro
