// Request and response types shared by every HTTP handler.
#pragma once

#include <functional>

#include "http/asio.h"

namespace tapro {

using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

// The request field in which the server passes the client's IP address to
// handlers; the server always sets it, replacing anything the client sent.
inline constexpr std::string_view kPeerAddressField = "Tapro-Peer-Address";

// Writes the body of a streamed answer after its header has gone out, for as
// long as the stream lasts (Server-Sent Events) or the file does (a
// download). A header with a Content-Length has its body written as it is;
// without one the body goes in chunks, which the streamer frames. It owns the
// connection until it returns; the connection is closed afterwards. A HEAD
// request gets the header alone.
using BodyStreamer = std::function<asio::awaitable<void>(beast::tcp_stream&)>;

// What a handler answers: a whole response, or a response header whose body
// `streamer` writes.
struct Reply {
  Reply(Response whole) : response(std::move(whole)) {}
  Reply(Response header, BodyStreamer body)
      : response(std::move(header)), streamer(std::move(body)) {}

  Response response;
  BodyStreamer streamer;
};

// A response with `status`, a content type and a body, ready to send.
Response make_response(http::status status, std::string_view content_type, std::string body);

// The request target without its query string and fragment.
std::string_view target_path(std::string_view target);

// A header list entry without the spaces and tabs HTTP allows around it.
std::string_view trimmed_header_value(std::string_view value);

}  // namespace tapro
