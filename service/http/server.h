// An HTTP/1.1 server: accepts connections, reads requests within size and
// time limits, hands each complete request to one handler and writes its
// answer. Requests that cannot be read (malformed, too large) are answered by
// the error page before they reach the handler.
//
// Every request reaches the handler with the field `kPeerAddressField` set to
// the client's IP address, replacing any value the client sent.
//
// The server's io_context is run by one thread; handlers that block must move
// their work elsewhere and co_await it.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string_view>
#include <unordered_set>

#include "http/message.h"

namespace tapro {

struct ServerLimits {
  std::size_t header_bytes = 16 * 1024;
  std::size_t body_bytes = 1024 * 1024;
  // How long a client may take to send one request, or stay idle between two.
  std::chrono::seconds read_timeout{30};
  std::chrono::seconds write_timeout{30};
};

class HttpServer {
 public:
  using Handler = std::function<asio::awaitable<Reply>(const Request&)>;
  using ErrorPage = std::function<Response(http::status, std::string_view message)>;

  HttpServer(asio::io_context& io, const tcp::endpoint& endpoint, Handler handler,
             ErrorPage error_page, ServerLimits limits = {});
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // The bound address; its port is the real one when port 0 was asked for.
  tcp::endpoint local_endpoint() const;

  void start();
  // Stops accepting and closes every open connection; io_context::run then
  // returns once the sessions have wound down.
  void stop();

 private:
  asio::awaitable<void> accept_loop();
  asio::awaitable<void> serve(tcp::socket socket);
  asio::awaitable<Reply> respond(const Request& request);
  asio::awaitable<void> stream_body(beast::tcp_stream& stream, Reply& reply);
  asio::awaitable<void> refuse(beast::tcp_stream& stream, beast::flat_buffer& buffer,
                               const beast::error_code& read_error);

  asio::io_context& io_;
  tcp::acceptor acceptor_;
  Handler handler_;
  ErrorPage error_page_;
  ServerLimits limits_;
  std::unordered_set<beast::tcp_stream*> open_streams_;
  bool stopping_ = false;
};

}  // namespace tapro
