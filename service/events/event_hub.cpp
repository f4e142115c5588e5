#include "events/event_hub.h"

namespace tapro {
namespace {

constexpr auto kWriteTimeout = std::chrono::seconds(30);

}  // namespace

EventHub::EventHub(asio::io_context& io, std::chrono::milliseconds heartbeat)
    : io_(io), heartbeat_(heartbeat) {}

void EventHub::publish(const std::string& business_id, nlohmann::json event) {
  std::string frame =
      "data: " + event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n\n";
  asio::post(io_, [this, business_id, frame = std::move(frame)] {
    const auto [first, last] = by_business_.equal_range(business_id);
    for (auto entry = first; entry != last; ++entry) {
      entry->second->pending.push_back(frame);
      entry->second->wakeup.cancel();
    }
  });
}

void EventHub::close_where(const std::function<bool(const Subscriber&)>& matches) {
  asio::post(io_, [this, matches] {
    for (Subscriber* subscriber : all_) {
      if (matches(*subscriber)) {
        subscriber->closed = true;
        subscriber->wakeup.cancel();
      }
    }
  });
}

void EventHub::close_user(const std::string& user_id) {
  close_where([user_id](const Subscriber& subscriber) { return subscriber.user_id == user_id; });
}

void EventHub::close_business(const std::string& business_id) {
  close_where([business_id](const Subscriber& subscriber) {
    return subscriber.business_id == business_id;
  });
}

void EventHub::close_all() {
  asio::post(io_, [this] { closing_all_ = true; });
  close_where([](const Subscriber&) { return true; });
}

asio::awaitable<void> EventHub::stream(beast::tcp_stream& connection, std::string business_id,
                                       std::string user_id) {
  if (closing_all_) co_return;
  Subscriber subscriber{business_id, user_id, {}, asio::steady_timer(io_), false};
  const auto registration = by_business_.emplace(business_id, &subscriber);
  all_.insert(&subscriber);
  ++open_count_;

  // The opening comment lets the client know at once that the stream is up.
  subscriber.pending.push_back(": connected\n\n");
  beast::error_code error;
  while (!subscriber.closed) {
    if (subscriber.pending.empty()) {
      subscriber.wakeup.expires_after(heartbeat_);
      co_await subscriber.wakeup.async_wait(asio::redirect_error(asio::use_awaitable, error));
      if (subscriber.closed) break;
      if (!error) subscriber.pending.push_back(": heartbeat\n\n");
      continue;
    }
    const std::string frame = std::move(subscriber.pending.front());
    subscriber.pending.pop_front();
    connection.expires_after(kWriteTimeout);
    co_await asio::async_write(connection, http::make_chunk(asio::buffer(frame)),
                               asio::redirect_error(asio::use_awaitable, error));
    if (error) break;
  }
  if (!error) {
    connection.expires_after(kWriteTimeout);
    co_await asio::async_write(connection, http::make_chunk_last(),
                               asio::redirect_error(asio::use_awaitable, error));
  }

  --open_count_;
  all_.erase(&subscriber);
  by_business_.erase(registration);
}

}  // namespace tapro
