// Runs a server until SIGINT or SIGTERM, then stops it and lets its
// connections wind down before returning.
#pragma once

#include "http/server.h"

namespace tapro {

void run_until_signal(asio::io_context& io, HttpServer& server);

// "http://HOST:PORT" of a bound endpoint, for the start-up line.
std::string endpoint_url(const tcp::endpoint& endpoint);

}  // namespace tapro
