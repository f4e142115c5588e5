// Live events for the open /events streams. Domain code publishes a JSON
// event for one business from any thread; each stream of that business gets
// it, and no stream of another business ever does. Streams are coroutines on
// the io thread waiting on a timer, so thousands of them cost no threads.
//
// A stream belongs to one sign-in and lasts no longer than the token it was
// opened with. Signing out, a password change, deleting the user or
// suspending the business close the streams they end at once. One sign-in
// keeps at most `per_sign_in` streams and one account at most `per_user`
// (a new one closes the oldest), and one business at most `per_business`,
// so no caller can make every publish of the service slow by opening
// streams by the thousand, nor one account, signing in again and again,
// take the business's share from its colleagues.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "api/clock.h"
#include "http/asio.h"

namespace tapro {

struct StreamLimits {
  std::size_t per_sign_in = 5;
  std::size_t per_user = 10;
  std::size_t per_business = 500;
};

struct StreamOwner {
  std::string business_id;
  std::string user_id;
  std::string sign_in_id;
  TimePoint expires_at;
};

class EventHub {
 public:
  EventHub(asio::io_context& io, std::chrono::milliseconds heartbeat, Clock clock,
           StreamLimits limits = {});

  // Thread-safe: each of these is carried out on the io thread.
  void publish(const std::string& business_id, const nlohmann::json& event);
  void close_user(const std::string& user_id);
  // Every stream of the user but those of `kept_sign_in_id`.
  void close_other_sign_ins(const std::string& user_id, const std::string& kept_sign_in_id);
  void close_sign_in(const std::string& sign_in_id);
  void close_business(const std::string& business_id);
  // Ends every open stream; their clients open them again.
  void end_all_streams();
  // Ends every stream and lets no new one open: the service is stopping.
  void close_all();

  // Whether `owner` may open another stream: the business has room, or the
  // new one takes the place of one of the owner's own (its sign-in or
  // account is at its cap). On the io thread.
  bool has_room(const StreamOwner& owner) const;

  // Serves one stream until it is closed, its token expires or the client
  // goes away. Runs on the io thread.
  asio::awaitable<void> stream(beast::tcp_stream& connection, StreamOwner owner);

  std::size_t open_streams() const { return open_count_; }

 private:
  using Frame = std::shared_ptr<const std::string>;
  struct Subscriber {
    StreamOwner owner;
    std::uint64_t opened;  // order of opening, to find a sign-in's oldest
    std::deque<Frame> pending;
    asio::steady_timer wakeup;
    bool closed = false;
  };
  void close_where(std::function<bool(const Subscriber&)> matches);
  void make_room_for(const StreamOwner& owner);
  // Closes the oldest open streams that `same_owner` picks out of the
  // business's, leaving room for one more within `cap`.
  void close_oldest_beyond(const StreamOwner& owner, std::size_t cap,
                           const std::function<bool(const StreamOwner&)>& same_owner);
  std::chrono::milliseconds next_wait(const Subscriber& subscriber) const;

  asio::io_context& io_;
  std::chrono::milliseconds heartbeat_;
  Clock clock_;
  StreamLimits limits_;
  std::multimap<std::string, Subscriber*> by_business_;  // iterators outlive inserts
  bool closing_all_ = false;
  std::size_t open_count_ = 0;
  std::uint64_t next_opened_ = 0;
};

}  // namespace tapro
