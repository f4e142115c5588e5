// An HttpServer on a free loopback port, running on its own thread for the
// life of the object, for tests that talk to it over real HTTP.
#pragma once

#include <memory>
#include <thread>

#include "http/server.h"

namespace tapro::testing {

class RunningServer {
 public:
  RunningServer(HttpServer::Handler handler, HttpServer::ErrorPage error_page,
                ServerLimits limits = {});
  // Runs on `io`, which the caller's handler may already use; `on_stop` runs
  // on the io thread when the server stops, to end long-lived work.
  RunningServer(asio::io_context& io, HttpServer::Handler handler, HttpServer::ErrorPage error_page,
                ServerLimits limits, std::function<void()> on_stop);
  ~RunningServer();
  RunningServer(const RunningServer&) = delete;
  RunningServer& operator=(const RunningServer&) = delete;

  unsigned short port() const { return port_; }

 private:
  std::unique_ptr<asio::io_context> owned_io_;
  asio::io_context& io_;
  HttpServer server_;
  unsigned short port_;
  std::function<void()> on_stop_;
  std::thread thread_;
};

}  // namespace tapro::testing
