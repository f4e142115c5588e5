/*
 * Delivers events to long-lived HTTP responses, each served by one stream() coroutine. Publishing
 * and closing post their work to the io thread, where it queues a frame or sets the closed flag
 * and then cancels the subscriber's timer. The coroutine wakes, sends what is pending or leaves
 * its loop. The map, queues and flags have no lock, so they may be touched on the io thread only;
 * has_room() and stream() must be called there.
 */
#include "events/event_hub.h"

#include <algorithm>

namespace tapro {
namespace {

// Set anew before each write, so a client that stops reading ends in a write error instead of
// holding its stream open.
constexpr auto kWriteTimeout = std::chrono::seconds(30);

// Only marks and wakes. The coroutine removes its own map entry later, so this can be called while
// walking by_business_.
void close(auto& subscriber) {
  subscriber.closed = true;
  subscriber.wakeup.cancel();
}

}  // namespace

EventHub::EventHub(asio::io_context& io, std::chrono::milliseconds heartbeat, Clock clock,
                   StreamLimits limits)
    : io_(io), heartbeat_(heartbeat), clock_(std::move(clock)), limits_(limits) {}

// dump() escapes line breaks inside strings, which keeps the event on one data line, and the
// replace handler swaps invalid UTF-8 for a substitute character where the default would throw.
// The blank line ends the frame.
void EventHub::publish(const std::string& business_id, const nlohmann::json& event) {
  // One frame, shared by every stream of the business.
  auto frame = std::make_shared<const std::string>(
      "data: " + event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n\n");
  // Runs after publish() may have returned, so the id and the frame are captured by value.
  asio::post(io_, [this, business_id, frame = std::move(frame)] {
    const auto [first, last] = by_business_.equal_range(business_id);
    for (auto entry = first; entry != last; ++entry) {
      entry->second->pending.push_back(frame);
      // A stream in the middle of a write has no wait to cancel; it finds the frame on its next
      // turn of the loop.
      entry->second->wakeup.cancel();
    }
  });
}

// The predicate is called later on the io thread, so those passed in must hold copies of their
// ids, not references.
void EventHub::close_where(std::function<bool(const Subscriber&)> matches) {
  asio::post(io_, [this, matches = std::move(matches)] {
    for (auto& [business_id, subscriber] : by_business_) {
      if (matches(*subscriber)) close(*subscriber);
    }
  });
}

void EventHub::close_user(const std::string& user_id) {
  close_where(
      [user_id](const Subscriber& subscriber) { return subscriber.owner.user_id == user_id; });
}

void EventHub::close_other_sign_ins(const std::string& user_id,
                                    const std::string& kept_sign_in_id) {
  close_where([user_id, kept_sign_in_id](const Subscriber& subscriber) {
    return subscriber.owner.user_id == user_id && subscriber.owner.sign_in_id != kept_sign_in_id;
  });
}

void EventHub::close_sign_in(const std::string& sign_in_id) {
  close_where([sign_in_id](const Subscriber& subscriber) {
    return subscriber.owner.sign_in_id == sign_in_id;
  });
}

void EventHub::close_business(const std::string& business_id) {
  close_where([business_id](const Subscriber& subscriber) {
    return subscriber.owner.business_id == business_id;
  });
}

void EventHub::end_all_streams() {
  close_where([](const Subscriber&) { return true; });
}

void EventHub::close_all() {
  // Posted ahead of the closing, so a stream that starts between the two steps already sees the
  // flag and one that started earlier is closed by the second.
  asio::post(io_, [this] { closing_all_ = true; });
  end_all_streams();
}

bool EventHub::has_room(const StreamOwner& owner) const {
  // This count includes closed streams whose coroutine has not finished yet; the counts below
  // leave them out.
  if (by_business_.count(owner.business_id) < limits_.per_business) return true;
  std::size_t of_sign_in = 0;
  std::size_t of_user = 0;
  const auto [first, last] = by_business_.equal_range(owner.business_id);
  for (auto entry = first; entry != last; ++entry) {
    const Subscriber& subscriber = *entry->second;
    if (subscriber.closed) continue;
    of_sign_in += subscriber.owner.sign_in_id == owner.sign_in_id;
    of_user += subscriber.owner.user_id == owner.user_id;
  }
  // In a full business with the default limits, a sign-in with 5 live streams may still open one,
  // as its oldest gives way. One with 2, on an account with 4, is refused.
  return of_sign_in >= limits_.per_sign_in || of_user >= limits_.per_user;
}

// Streams closed in the first pass no longer count in the second. With 5 on the sign-in and 10 on
// the account, the first closes one, which leaves 9, and the second closes none.
void EventHub::make_room_for(const StreamOwner& owner) {
  close_oldest_beyond(owner, limits_.per_sign_in, [&owner](const StreamOwner& other) {
    return other.sign_in_id == owner.sign_in_id;
  });
  close_oldest_beyond(owner, limits_.per_user, [&owner](const StreamOwner& other) {
    return other.user_id == owner.user_id;
  });
}

void EventHub::close_oldest_beyond(const StreamOwner& owner, std::size_t cap,
                                   const std::function<bool(const StreamOwner&)>& same_owner) {
  std::vector<Subscriber*> same;
  const auto [first, last] = by_business_.equal_range(owner.business_id);
  for (auto entry = first; entry != last; ++entry) {
    Subscriber* subscriber = entry->second;
    if (same_owner(subscriber->owner) && !subscriber->closed) same.push_back(subscriber);
  }
  if (same.size() < cap) return;
  std::ranges::sort(same, {}, &Subscriber::opened);
  // The extra one is the place for the new stream: with a cap of 5, 5 live streams give 1 to close
  // and 7 give 3. A cap of 0 gives one more than there are, which the loop's second condition
  // stops.
  const std::size_t excess = same.size() - cap + 1;
  for (std::size_t index = 0; index < excess && index < same.size(); ++index) close(*same[index]);
}

// Wakes at the heartbeat or at the token's expiry, whichever is sooner. With a heartbeat of 20 s
// and 5 s left it waits 5 s; a token already past gives 0, not a negative wait.
std::chrono::milliseconds EventHub::next_wait(const Subscriber& subscriber) const {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(subscriber.owner.expires_at - clock_());
  return std::max(std::chrono::milliseconds(0), std::min(heartbeat_, left));
}

asio::awaitable<void> EventHub::stream(beast::tcp_stream& connection, StreamOwner owner) {
  if (closing_all_) co_return;
  make_room_for(owner);
  Subscriber subscriber{std::move(owner), next_opened_++, {}, asio::steady_timer(io_), false};
  // The map holds a plain pointer to a local of this coroutine, so each way out from here on must
  // reach the erase at the end. The waits and writes report through `error` instead of throwing,
  // which keeps to that path.
  const auto registration = by_business_.emplace(subscriber.owner.business_id, &subscriber);
  ++open_count_;

  // The opening comment lets the client know at once that the stream is up.
  subscriber.pending.push_back(std::make_shared<const std::string>(": connected\n\n"));
  beast::error_code error;
  std::string batch;
  while (!subscriber.closed) {
    if (clock_() >= subscriber.owner.expires_at) break;
    if (subscriber.pending.empty()) {
      subscriber.wakeup.expires_after(next_wait(subscriber));
      co_await subscriber.wakeup.async_wait(asio::redirect_error(asio::use_awaitable, error));
      if (subscriber.closed || clock_() >= subscriber.owner.expires_at) break;
      // No error means that the timer ran out in silence. A cancelled wait sets one, and then the
      // next turn sends the queued frames without a heartbeat.
      if (!error)
        subscriber.pending.push_back(std::make_shared<const std::string>(": heartbeat\n\n"));
      continue;
    }
    // Everything waiting goes in one chunk: a burst of events costs one write.
    batch.clear();
    for (const Frame& frame : subscriber.pending) batch += *frame;
    // Emptied before the write suspends, so frames published meanwhile queue up for the next turn
    // and are neither lost nor sent twice.
    subscriber.pending.clear();
    connection.expires_after(kWriteTimeout);
    co_await asio::async_write(connection, http::make_chunk(asio::buffer(batch)),
                               asio::redirect_error(asio::use_awaitable, error));
    if (error) break;
  }
  if (!error) {
    connection.expires_after(kWriteTimeout);
    co_await asio::async_write(connection, http::make_chunk_last(),
                               asio::redirect_error(asio::use_awaitable, error));
  }

  --open_count_;
  by_business_.erase(registration);
}

}  // namespace tapro
