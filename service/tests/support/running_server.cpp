#include "support/running_server.h"

namespace tapro::testing {

RunningServer::RunningServer(HttpServer::Handler handler, HttpServer::ErrorPage error_page,
                             ServerLimits limits)
    : server_(io_, {asio::ip::make_address("127.0.0.1"), 0}, std::move(handler),
              std::move(error_page), limits),
      port_(server_.local_endpoint().port()) {
  server_.start();
  thread_ = std::thread([this] { io_.run(); });
}

RunningServer::~RunningServer() {
  asio::post(io_, [this] { server_.stop(); });
  thread_.join();
}

}  // namespace tapro::testing
