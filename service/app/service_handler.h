// The service's answer to every request: CORS first, then the routes.
#pragma once

#include "http/cors.h"
#include "http/router.h"

namespace tapro {

class ServiceHandler {
 public:
  explicit ServiceHandler(CorsPolicy cors);

  asio::awaitable<Response> operator()(const Request& request) const;

 private:
  CorsPolicy cors_;
  Router router_;
};

}  // namespace tapro
