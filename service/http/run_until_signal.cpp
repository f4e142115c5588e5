/*
 * Runs the server on the calling thread until SIGINT or SIGTERM stops it, and formats endpoints as
 * URLs.
 */
#include "http/run_until_signal.h"

#include <csignal>

namespace tapro {

void run_until_signal(asio::io_context& io, HttpServer& server, std::function<void()> on_stop) {
  asio::signal_set signals(io, SIGINT, SIGTERM);
  // Capturing by reference works because io.run() below blocks while the handler can run.
  signals.async_wait([&](const beast::error_code& error, int) {
    if (error) return;
    server.stop();
    if (on_stop) on_stop();
  });
  server.start();
  io.run();
}

std::string endpoint_url(const tcp::endpoint& endpoint) {
  const auto address = endpoint.address();
  // Brackets keep IPv6 colons apart from the port's.
  const std::string host = address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
  return "http://" + host + ":" + std::to_string(endpoint.port());
}

}  // namespace tapro
