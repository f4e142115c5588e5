#include "app/service_handler.h"

#include "app/service_routes.h"

namespace tapro {

ServiceHandler::ServiceHandler(CorsPolicy cors, ServiceContext& context) : cors_(std::move(cors)) {
  add_service_routes(router_, context);
}

asio::awaitable<Reply> ServiceHandler::operator()(const Request& request) const {
  if (CorsPolicy::is_preflight(request)) co_return cors_.answer_preflight(request);
  Reply reply = co_await router_.dispatch(request);
  cors_.decorate(request, reply.response);
  // Every answer is JSON (or the event stream) and says so; nothing a signed-in
  // caller reads may be kept by a browser or proxy for the next one.
  reply.response.set("X-Content-Type-Options", "nosniff");
  if (request.count(http::field::authorization) != 0) {
    reply.response.set(http::field::cache_control, "no-store");
  }
  co_return reply;
}

}  // namespace tapro
