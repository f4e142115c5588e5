// An HttpServer on a free loopback port, running on its own thread for the
// life of the object, for tests that talk to it over real HTTP.
#pragma once

#include <thread>

#include "http/server.h"

namespace tapro::testing {

class RunningServer {
 public:
  RunningServer(HttpServer::Handler handler, HttpServer::ErrorPage error_page,
                ServerLimits limits = {});
  ~RunningServer();
  RunningServer(const RunningServer&) = delete;
  RunningServer& operator=(const RunningServer&) = delete;

  unsigned short port() const { return port_; }

 private:
  asio::io_context io_;
  HttpServer server_;
  unsigned short port_;
  std::thread thread_;
};

}  // namespace tapro::testing
