#include "http/server.h"

#include <sys/resource.h>

#include <iostream>

#include "http/forwarded_address.h"

namespace tapro {
namespace {

constexpr auto kDrainTimeout = std::chrono::seconds(1);
constexpr std::size_t kDrainBytes = 8 * 1024 * 1024;
// Descriptors kept back from connections: the database files of every
// worker, the listener, the event loop's own, and refusals in flight.
constexpr std::size_t kReservedDescriptors = 96;
constexpr std::size_t kMaxRefusalsInFlight = 32;
constexpr auto kRefusalTimeout = std::chrono::seconds(5);
// After a failed accept (out of descriptors) the loop waits this long, so it
// never spins, and logs the failures at most once a second.
constexpr auto kAcceptRetryPause = std::chrono::milliseconds(100);
constexpr auto kAcceptLogInterval = std::chrono::seconds(1);

bool is_http_error(const beast::error_code& error) {
  return error.category() == make_error_code(http::error::bad_method).category();
}

bool client_went_away(const beast::error_code& error) {
  return error == http::error::end_of_stream || error == http::error::partial_message ||
         error == beast::error::timeout || error == asio::error::operation_aborted ||
         error == asio::error::connection_reset || error == asio::error::eof;
}

// Keeps the set of open streams current for the lifetime of one session.
class StreamRegistration {
 public:
  StreamRegistration(std::unordered_set<beast::tcp_stream*>& streams, beast::tcp_stream& stream)
      : streams_(streams), stream_(&stream) {
    streams_.insert(stream_);
  }
  ~StreamRegistration() { streams_.erase(stream_); }
  StreamRegistration(const StreamRegistration&) = delete;
  StreamRegistration& operator=(const StreamRegistration&) = delete;

 private:
  std::unordered_set<beast::tcp_stream*>& streams_;
  beast::tcp_stream* stream_;
};

std::size_t connection_cap(std::size_t asked) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return asked;
  const auto descriptors = static_cast<std::size_t>(limit.rlim_cur);
  const std::size_t usable =
      descriptors > 2 * kReservedDescriptors ? descriptors - kReservedDescriptors : descriptors / 2;
  return std::min(asked, usable);
}

// Counts a connection against its address for as long as it is served.
class AddressCount {
 public:
  AddressCount(std::unordered_map<std::string, std::size_t>& counts, const std::string& address)
      : counts_(counts), address_(address) {
    ++counts_[address_];
  }
  ~AddressCount() {
    if (--counts_[address_] == 0) counts_.erase(address_);
  }
  AddressCount(const AddressCount&) = delete;
  AddressCount& operator=(const AddressCount&) = delete;

 private:
  std::unordered_map<std::string, std::size_t>& counts_;
  std::string address_;
};

// Reads what the client is still sending before closing, so that the close
// does not reset the connection and destroy the answer in flight.
asio::awaitable<void> drain(beast::tcp_stream& stream, beast::flat_buffer& buffer) {
  beast::error_code error;
  stream.socket().shutdown(tcp::socket::shutdown_send, error);
  stream.expires_after(kDrainTimeout);
  std::size_t drained = 0;
  while (!error && drained < kDrainBytes) {
    buffer.clear();
    drained += co_await stream.async_read_some(buffer.prepare(64 * 1024),
                                               asio::redirect_error(asio::use_awaitable, error));
  }
}

// A body framed other than by its length or by plain chunking, or by both at
// once, may be read one way here and another by a proxy in front: the bytes
// one takes for a body the other takes for a second request. Such requests
// are refused before their body is read.
bool has_ambiguous_framing(const http::request_parser<http::string_body>& parser) {
  const auto& header = parser.get();
  const auto codings = header.count(http::field::transfer_encoding);
  if (codings == 0) return false;
  return codings > 1 || header.count(http::field::content_length) > 0 ||
         !beast::iequals(header[http::field::transfer_encoding], "chunked");
}

tcp::acceptor open_acceptor(asio::io_context& io, const tcp::endpoint& endpoint) {
  try {
    return tcp::acceptor(io, endpoint);
  } catch (const boost::system::system_error& error) {
    throw std::runtime_error("cannot listen on " + endpoint.address().to_string() + " port " +
                             std::to_string(endpoint.port()) + ": " + error.code().message() +
                             "; choose another address with --listen");
  }
}

}  // namespace

HttpServer::HttpServer(asio::io_context& io, const tcp::endpoint& endpoint, Handler handler,
                       ErrorPage error_page, ServerLimits limits)
    : io_(io),
      acceptor_(open_acceptor(io, endpoint)),
      handler_(std::move(handler)),
      error_page_(std::move(error_page)),
      limits_(limits),
      connection_cap_(connection_cap(limits.max_connections)) {}

tcp::endpoint HttpServer::local_endpoint() const { return acceptor_.local_endpoint(); }

void HttpServer::start() { asio::co_spawn(io_, accept_loop(), asio::detached); }

void HttpServer::stop() {
  stopping_ = true;
  beast::error_code ignored;
  acceptor_.close(ignored);
  for (beast::tcp_stream* stream : open_streams_) stream->socket().close(ignored);
}

asio::awaitable<void> HttpServer::accept_loop() {
  asio::steady_timer pause(io_);
  while (!stopping_) {
    beast::error_code error;
    tcp::socket socket =
        co_await acceptor_.async_accept(asio::redirect_error(asio::use_awaitable, error));
    if (error) {
      if (stopping_ || error == asio::error::operation_aborted) break;
      // Out of descriptors and the like: the listener itself is still sound,
      // and connections that close give the descriptors back.
      ++unlogged_accept_failures_;
      const auto now = std::chrono::steady_clock::now();
      if (now - last_accept_failure_log_ >= kAcceptLogInterval) {
        std::cerr << "accept failed: " << error.message() << " (" << unlogged_accept_failures_
                  << " times in the last second)\n";
        last_accept_failure_log_ = now;
        unlogged_accept_failures_ = 0;
      }
      pause.expires_after(kAcceptRetryPause);
      co_await pause.async_wait(asio::redirect_error(asio::use_awaitable, error));
      continue;
    }
    std::string address = socket.remote_endpoint(error).address().to_string();
    if (error) continue;
    if (std::string refusal = refusal_for(address); !refusal.empty()) {
      asio::co_spawn(io_, refuse_connection(std::move(socket), std::move(refusal)), asio::detached);
      continue;
    }
    asio::co_spawn(io_, serve(std::move(socket), std::move(address)), asio::detached);
  }
}

std::string HttpServer::refusal_for(const std::string& address) const {
  if (open_streams_.size() >= connection_cap_) {
    return "The server has too many connections open; try again in a moment";
  }
  const auto per_address = limits_.max_connections_per_address;
  if (per_address != 0) {
    const auto found = connections_by_address_.find(address);
    if (found != connections_by_address_.end() && found->second >= per_address) {
      return "Too many connections from your address; close some and try again";
    }
  }
  return {};
}

asio::awaitable<void> HttpServer::refuse_connection(tcp::socket socket, std::string message) {
  beast::error_code error;
  // Under a flood, refusing costs no more than closing.
  if (refusals_in_flight_ >= kMaxRefusalsInFlight || stopping_) {
    socket.close(error);
    co_return;
  }
  ++refusals_in_flight_;
  beast::tcp_stream stream(std::move(socket));
  Response response = error_page_(http::status::service_unavailable, message);
  response.set(http::field::retry_after, "1");
  response.keep_alive(false);
  stream.expires_after(kRefusalTimeout);
  co_await http::async_write(stream, response, asio::redirect_error(asio::use_awaitable, error));
  beast::flat_buffer buffer;
  if (!error) co_await drain(stream, buffer);
  --refusals_in_flight_;
}

asio::awaitable<void> HttpServer::serve(tcp::socket socket, std::string peer_address) {
  beast::tcp_stream stream(std::move(socket));
  StreamRegistration registration(open_streams_, stream);
  AddressCount address_count(connections_by_address_, peer_address);
  beast::flat_buffer buffer;
  beast::error_code error;

  while (!stopping_) {
    http::request_parser<http::string_body> parser;
    parser.header_limit(static_cast<std::uint32_t>(limits_.header_bytes));
    parser.body_limit(limits_.body_bytes);
    stream.expires_after(limits_.read_timeout);
    co_await http::async_read_header(stream, buffer, parser,
                                     asio::redirect_error(asio::use_awaitable, error));
    if (!error && has_ambiguous_framing(parser)) {
      co_await refuse(stream, buffer,
                      error_page_(http::status::bad_request,
                                  "Send the body with Content-Length or Transfer-Encoding: "
                                  "chunked alone; no other transfer coding is accepted"));
      co_return;
    }
    if (!error) {
      co_await http::async_read(stream, buffer, parser,
                                asio::redirect_error(asio::use_awaitable, error));
    }
    if (error) {
      if (client_went_away(error) || stopping_) co_return;
      if (auto refusal = read_refusal(error)) co_await refuse(stream, buffer, std::move(*refusal));
      co_return;
    }

    Request request = parser.release();
    request.set(kPeerAddressField,
                client_address(peer_address, request["X-Forwarded-For"], limits_.trusted_proxies));
    Reply reply = co_await respond(request);
    if (reply.streamer && request.method() != http::verb::head) {
      co_await stream_body(stream, reply);
      break;
    }
    Response& response = reply.response;
    response.keep_alive(request.keep_alive() && response.keep_alive());
    // A streamed answer's header already says how long its body would be.
    if (request.method() == http::verb::head && !reply.streamer) {
      // A HEAD answer announces the length of the body it leaves out.
      const auto length = response.body().size();
      response.body().clear();
      response.content_length(length);
    }

    stream.expires_after(limits_.write_timeout);
    co_await http::async_write(stream, response, asio::redirect_error(asio::use_awaitable, error));
    if (error || !response.keep_alive()) break;
  }
  stream.socket().shutdown(tcp::socket::shutdown_send, error);
}

asio::awaitable<void> HttpServer::stream_body(beast::tcp_stream& stream, Reply& reply) {
  reply.response.keep_alive(false);
  // A body of known length (a file) goes as it is; any other in chunks.
  if (!reply.response.has_content_length()) reply.response.chunked(true);
  http::response_serializer<http::string_body> serializer(reply.response);
  beast::error_code error;
  stream.expires_after(limits_.write_timeout);
  co_await http::async_write_header(stream, serializer,
                                    asio::redirect_error(asio::use_awaitable, error));
  if (error) co_return;
  // The streamer sets its own deadline for each write; between them the
  // connection may stay quiet for as long as the stream lasts.
  stream.expires_never();
  try {
    co_await reply.streamer(stream);
  } catch (const std::exception& failure) {
    std::cerr << "stream failed: " << failure.what() << '\n';
  }
}

asio::awaitable<Reply> HttpServer::respond(const Request& request) {
  try {
    co_return co_await handler_(request);
  } catch (const std::exception& failure) {
    std::cerr << "request " << request.method_string() << ' ' << target_path(request.target())
              << " failed: " << failure.what() << '\n';
  }
  co_return error_page_(http::status::internal_server_error,
                        "The server could not answer this request; try again later");
}

std::optional<Response> HttpServer::read_refusal(const beast::error_code& read_error) const {
  if (read_error == http::error::body_limit) {
    return error_page_(
        http::status::payload_too_large,
        "The request body is larger than " + std::to_string(limits_.body_bytes) + " bytes");
  }
  if (read_error == http::error::header_limit) {
    return error_page_(http::status::request_header_fields_too_large,
                       "The request line and headers are larger than " +
                           std::to_string(limits_.header_bytes) + " bytes");
  }
  if (is_http_error(read_error)) {
    return error_page_(http::status::bad_request, "The request is not valid HTTP/1.1");
  }
  return std::nullopt;
}

asio::awaitable<void> HttpServer::refuse(beast::tcp_stream& stream, beast::flat_buffer& buffer,
                                         Response refusal) {
  refusal.keep_alive(false);
  beast::error_code error;
  stream.expires_after(limits_.write_timeout);
  co_await http::async_write(stream, refusal, asio::redirect_error(asio::use_awaitable, error));
  if (error) co_return;

  co_await drain(stream, buffer);
}

}  // namespace tapro
