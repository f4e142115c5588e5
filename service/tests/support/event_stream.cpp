/*
 * Opens /events with a bearer token, then turns the chunked body into frames by hand. Received
 * bytes pass from chunked_ through unchunk into text_, where a blank line ends each frame;
 * whatever is incomplete waits there for the next call. The constructor blocks until the response
 * header is in, and next_frame then polls the socket so that its deadline holds.
 */
#include "support/event_stream.h"

#include <array>
#include <thread>

namespace tapro::testing {
namespace {

// Drops the chunk-size lines of a chunked body, keeping the chunk data.
std::string unchunk(std::string& raw, bool& ended) {
  std::string data;
  for (;;) {
    const auto line_end = raw.find("\r\n");
    if (line_end == std::string::npos) break;
    // The size is hexadecimal: "1a" announces 26 bytes of data.
    const std::size_t size = std::stoul(raw.substr(0, line_end), nullptr, 16);
    if (size == 0) {
      ended = true;
      raw.clear();
      break;
    }
    // A chunk is taken only when whole, with its closing line break: "5\r\nhello\r\n" needs 1 + 2
    // + 5 + 2 = 10 bytes. Until then it stays in raw for more to arrive.
    if (raw.size() < line_end + 2 + size + 2) break;
    data += raw.substr(line_end + 2, size);
    raw.erase(0, line_end + 2 + size + 2);
  }
  return data;
}

}  // namespace

EventStream::EventStream(unsigned short port, const std::string& token) : socket_(io_) {
  socket_.connect({asio::ip::make_address("127.0.0.1"), port});
  Request request{http::verb::get, "/events", 11};
  request.set(http::field::host, "127.0.0.1");
  request.set(http::field::authorization, "Bearer " + token);
  http::write(socket_, request);

  beast::flat_buffer buffer;
  http::response_parser<http::empty_body> parser;
  http::read_header(socket_, buffer, parser);
  status_ = parser.get().result();
  // Reading the header may already have pulled in the first body bytes; dropping them would lose
  // the start of the stream.
  chunked_ = beast::buffers_to_string(buffer.data());
}

std::optional<std::string> EventStream::next_frame(std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  socket_.non_blocking(true);
  for (;;) {
    // Buffered text is looked at before the deadline and ended_, so frames that have already
    // arrived are still handed out after the stream ends.
    text_ += unchunk(chunked_, ended_);
    const auto frame_end = text_.find("\n\n");
    if (frame_end != std::string::npos) {
      std::string frame = text_.substr(0, frame_end);
      text_.erase(0, frame_end + 2);
      return frame;
    }
    if (ended_ || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::array<char, 4096> bytes;
    beast::error_code error;
    const std::size_t read = socket_.read_some(asio::buffer(bytes), error);
    // No data yet is not an error; the short sleep keeps the loop from spinning until the
    // deadline.
    if (error == asio::error::would_block) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } else if (error) {
      ended_ = true;
    } else {
      chunked_.append(bytes.data(), read);
    }
  }
}

std::optional<std::string> EventStream::next_data(std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    // The time left shrinks with each skipped frame, so heartbeats cannot stretch the wait beyond
    // the one deadline.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    auto frame = next_frame(left);
    if (!frame) return std::nullopt;
    if (frame->starts_with("data: ")) return frame->substr(6);
  }
}

}  // namespace tapro::testing
