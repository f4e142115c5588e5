#include "app/service_handler.h"

#include "http/json.h"

namespace tapro {
namespace {

asio::awaitable<Response> health(const Request&, const PathParams&) {
  co_return json_response(http::status::ok, {{"status", "ok"}});
}

}  // namespace

ServiceHandler::ServiceHandler(CorsPolicy cors) : cors_(std::move(cors)) {
  router_.add(http::verb::get, "/health", health);
}

asio::awaitable<Response> ServiceHandler::operator()(const Request& request) const {
  if (CorsPolicy::is_preflight(request)) co_return cors_.answer_preflight(request);
  Response response = co_await router_.dispatch(request);
  cors_.decorate(request, response);
  co_return response;
}

}  // namespace tapro
