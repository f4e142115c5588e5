// A test client for /events: opens the stream and reads its frames one at a
// time, with a deadline, over a real socket.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "http/message.h"

namespace tapro::testing {

class EventStream {
 public:
  EventStream(unsigned short port, const std::string& token);

  http::status status() const { return status_; }
  // True once the service has ended the stream or closed the connection.
  bool ended() const { return ended_; }
  // The next frame ("data: {...}" or ": heartbeat"), without the blank line;
  // nothing when the stream ends or `wait` passes first.
  std::optional<std::string> next_frame(std::chrono::milliseconds wait);
  // The next "data:" frame's text after "data: ", skipping comments.
  std::optional<std::string> next_data(std::chrono::milliseconds wait);

 private:
  asio::io_context io_;
  tcp::socket socket_;
  http::status status_;
  std::string chunked_;  // received body bytes not yet unchunked
  std::string text_;     // unchunked body text not yet split into frames
  bool ended_ = false;
};

}  // namespace tapro::testing
