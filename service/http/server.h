// An HTTP/1.1 server: accepts connections, reads requests within size and
// time limits, hands each complete request to one handler and writes its
// answer. Requests that cannot be read (malformed, too large) are answered by
// the error page before they reach the handler.
//
// Every request reaches the handler with the field `kPeerAddressField` set to
// the client's IP address (from X-Forwarded-For when the connection comes
// from a trusted proxy), replacing any value the client sent.
//
// The server's io_context is run by one thread; handlers that block must move
// their work elsewhere and co_await it.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "http/message.h"

namespace tapro {

struct ServerLimits {
  std::size_t header_bytes = 16 * 1024;
  std::size_t body_bytes = 1024 * 1024;
  // How long a client may take to send one request, or stay idle between two.
  std::chrono::seconds read_timeout{30};
  std::chrono::seconds write_timeout{30};
  // Connections open at once, in all and from one address (0: no cap per
  // address, as behind a proxy). The total also stays below the process's
  // descriptor limit, so that the service always has descriptors left to
  // refuse a connection with a 503 and to open its files.
  std::size_t max_connections = 10'000;
  std::size_t max_connections_per_address = 256;
  // Proxies whose X-Forwarded-For names the client (http/forwarded_address).
  std::vector<std::string> trusted_proxies = {};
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
  // The message a new connection from `address` is refused with, or empty.
  std::string refusal_for(const std::string& address) const;
  asio::awaitable<void> refuse_connection(tcp::socket socket, std::string message);
  asio::awaitable<void> serve(tcp::socket socket, std::string peer_address);
  asio::awaitable<Reply> respond(const Request& request);
  asio::awaitable<void> stream_body(beast::tcp_stream& stream, Reply& reply);
  // The answer to a request that could not be read; nothing for a read error
  // no answer can mend.
  std::optional<Response> read_refusal(const beast::error_code& read_error) const;
  // Sends `refusal`, then reads what the client still sends, briefly, so that
  // the close does not destroy the answer in flight.
  asio::awaitable<void> refuse(beast::tcp_stream& stream, beast::flat_buffer& buffer,
                               Response refusal);

  asio::io_context& io_;
  tcp::acceptor acceptor_;
  Handler handler_;
  ErrorPage error_page_;
  ServerLimits limits_;
  std::size_t connection_cap_;
  std::unordered_set<beast::tcp_stream*> open_streams_;
  std::unordered_map<std::string, std::size_t> connections_by_address_;
  std::size_t refusals_in_flight_ = 0;
  std::chrono::steady_clock::time_point last_accept_failure_log_;
  std::size_t unlogged_accept_failures_ = 0;
  bool stopping_ = false;
};

}  // namespace tapro
