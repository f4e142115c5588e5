/*
 * Sends one request per call over a fresh loopback connection and blocks until the whole answer is
 * parsed. Both entry points connect the same way; send_raw skips building a request, so a test can
 * send malformed bytes. The io_context is declared before the socket in each, because the socket
 * must be destroyed first.
 */
#include "support/http_client.h"

namespace tapro::testing {
namespace {

Response read_response(tcp::socket& socket) {
  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  // 64 MiB, above Beast's default, so that large answers do not fail the read.
  parser.body_limit(64 * 1024 * 1024);
  http::read(socket, buffer, parser);
  return parser.release();
}

tcp::socket connect(asio::io_context& io, unsigned short port) {
  tcp::socket socket(io);
  socket.connect({asio::ip::make_address("127.0.0.1"), port});
  return socket;
}

}  // namespace

Response send_request(unsigned short port, http::verb method, std::string_view target,
                      const Headers& headers, std::string body) {
  asio::io_context io;
  tcp::socket socket = connect(io, port);
  Request request{method, target, 11};
  request.set(http::field::host, "127.0.0.1");
  for (const auto& [name, value] : headers) request.set(name, value);
  request.body() = std::move(body);
  // Sets Content-Length from the body; a request without a body goes out without that header.
  if (!request.body().empty()) request.prepare_payload();
  http::write(socket, request);
  if (method == http::verb::head) {
    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    // An answer to HEAD may give a Content-Length yet carries no body; without the skip the read
    // would wait for bytes that never come.
    parser.skip(true);
    http::read(socket, buffer, parser);
    return parser.release();
  }
  return read_response(socket);
}

Response send_raw(unsigned short port, std::string_view bytes) {
  asio::io_context io;
  tcp::socket socket = connect(io, port);
  asio::write(socket, asio::buffer(bytes));
  return read_response(socket);
}

}  // namespace tapro::testing
