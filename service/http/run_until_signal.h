// Runs a server until SIGINT or SIGTERM, then stops it and lets its
// connections wind down before returning.
#pragma once

#include <functional>

#include "http/server.h"

namespace tapro {

// `on_stop` runs on the io thread right after the server stops accepting,
// to end work that would otherwise keep the io_context busy (open streams).
void run_until_signal(asio::io_context& io, HttpServer& server, std::function<void()> on_stop = {});

// "http://HOST:PORT" of a bound endpoint, for the start-up line.
std::string endpoint_url(const tcp::endpoint& endpoint);

}  // namespace tapro
