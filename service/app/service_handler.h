// The service's answer to every request: CORS first, then the routes. A
// full disk is answered 507, any other failure 500, and either is logged
// with its cause. With `log_requests`, each request also leaves one line:
// method, path (never the query, whose values may be secret), status,
// duration and the signed-in caller's business (never the token).
#pragma once

#include "api/service_context.h"
#include "http/cors.h"
#include "http/router.h"

namespace tapro {

class ServiceHandler {
 public:
  ServiceHandler(CorsPolicy cors, ServiceContext& context, bool log_requests);

  asio::awaitable<Reply> operator()(const Request& request) const;

 private:
  asio::awaitable<Reply> answer(const Request& request) const;
  void log_request(const Request& request, const Response& response,
                   std::chrono::steady_clock::duration took) const;

  CorsPolicy cors_;
  ServiceContext& context_;
  bool log_requests_;
  Router router_;
};

}  // namespace tapro
