// The service's answer to every request: CORS first, then the routes.
#pragma once

#include "api/service_context.h"
#include "http/cors.h"
#include "http/router.h"

namespace tapro {

class ServiceHandler {
 public:
  ServiceHandler(CorsPolicy cors, ServiceContext& context);

  asio::awaitable<Reply> operator()(const Request& request) const;

 private:
  CorsPolicy cors_;
  Router router_;
};

}  // namespace tapro
