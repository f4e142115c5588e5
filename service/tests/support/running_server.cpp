/*
 * Binds an HttpServer to port 0, so the system picks a free port, and runs its io_context on a
 * thread of its own. The server starts before the thread does, so that run() finds work and does
 * not return at once.
 */
#include "support/running_server.h"

namespace tapro::testing {

RunningServer::RunningServer(HttpServer::Handler handler, HttpServer::ErrorPage error_page,
                             ServerLimits limits)
    : owned_io_(std::make_unique<asio::io_context>()),
      io_(*owned_io_),
      server_(io_, {asio::ip::make_address("127.0.0.1"), 0}, std::move(handler),
              std::move(error_page), limits),
      port_(server_.local_endpoint().port()) {
  server_.start();
  thread_ = std::thread([this] { io_.run(); });
}

RunningServer::RunningServer(asio::io_context& io, HttpServer::Handler handler,
                             HttpServer::ErrorPage error_page, ServerLimits limits,
                             std::function<void()> on_stop)
    : io_(io),
      server_(io_, {asio::ip::make_address("127.0.0.1"), 0}, std::move(handler),
              std::move(error_page), limits),
      port_(server_.local_endpoint().port()),
      on_stop_(std::move(on_stop)) {
  server_.start();
  thread_ = std::thread([this] { io_.run(); });
}

RunningServer::~RunningServer() {
  // Stopping is posted so that it happens on the io thread, where the server runs. The join then
  // waits for run() to return, which needs all pending work to end; on_stop_ ends what the server
  // itself does not.
  asio::post(io_, [this] {
    server_.stop();
    if (on_stop_) on_stop_();
  });
  thread_.join();
}

}  // namespace tapro::testing
