// Live events for the open /events streams. Domain code publishes a JSON
// event for one business from any thread; each stream of that business gets
// it, and no stream of another business ever does. Streams are coroutines on
// the io thread waiting on a timer, so thousands of them cost no threads.
// Revoking a user's or a business's sign-ins closes their streams at once.
#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "http/asio.h"

namespace tapro {

class EventHub {
 public:
  EventHub(asio::io_context& io, std::chrono::milliseconds heartbeat);

  // Thread-safe: each of these is carried out on the io thread.
  void publish(const std::string& business_id, nlohmann::json event);
  void close_user(const std::string& user_id);
  void close_business(const std::string& business_id);
  void close_all();

  // Serves one stream until it is closed or the client goes away. Runs on
  // the io thread.
  asio::awaitable<void> stream(beast::tcp_stream& connection, std::string business_id,
                               std::string user_id);

  std::size_t open_streams() const { return open_count_; }

 private:
  struct Subscriber {
    std::string business_id;
    std::string user_id;
    std::deque<std::string> pending;
    asio::steady_timer wakeup;
    bool closed = false;
  };
  void close_where(const std::function<bool(const Subscriber&)>& matches);

  asio::io_context& io_;
  std::chrono::milliseconds heartbeat_;
  std::multimap<std::string, Subscriber*> by_business_;
  std::set<Subscriber*> all_;
  bool closing_all_ = false;
  std::size_t open_count_ = 0;
};

}  // namespace tapro
