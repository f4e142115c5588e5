/*
 * Runs a small HTTP server whose handler first records each request and then chooses the answer by
 * its exact target. Two flags tie requests together: one request sets a flag, and another,
 * suspended in wait_for, goes on once it sees it. Waiting suspends the coroutine instead of
 * blocking the thread, so the server can take the releasing request meanwhile. The record is read
 * from test threads and is therefore guarded by mutex_, while the flags stay on the server's side.
 */
#include "local_service.h"

namespace tapro::shell::testing {
namespace {

// A page of another origin than the shell's: it tries a command and reports
// the outcome to this server directly.
constexpr const char* kForeignPage = R"html(<!doctype html>
<script>
  addEventListener("load", async () => {
    const outcome = await window.__DESKTOP_SHELL__.invoke("fetch_api", { endpoint: "/tabs" }).then(
      (value) => ({ resolved: value }),
      (error) => ({ rejected: error }),
    );
    await fetch("/api/foreign-report", { method: "POST", body: JSON.stringify(outcome) });
  });
</script>
)html";

}  // namespace

// The handler uses this, so server_ is declared last: the mutex, the record and the flags exist
// before the server starts and outlast it.
LocalService::LocalService()
    : server_(std::make_unique<tapro::testing::RunningServer>(
          [this](const Request& request) { return answer(request); },
          [](http::status status, std::string_view message) {
            return make_response(status, "text/plain", std::string(message));
          })) {}

std::string LocalService::prefix() const {
  return "http://127.0.0.1:" + std::to_string(server_->port()) + "/api";
}

unsigned short LocalService::port() const { return server_->port(); }

// Returns a copy, since the server may add to the vector as soon as the lock is released.
std::vector<ReceivedRequest> LocalService::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

asio::awaitable<void> LocalService::wait_for(const bool& flag) {
  // Not for ever: a caller that went away must not keep the server from stopping.
  asio::steady_timer timer(co_await asio::this_coro::executor);
  // 2000 rounds of 5 ms make about 10 s. Running out is no error: the waiting request then gets
  // its normal answer.
  for (int waited = 0; !flag && waited < 2000; ++waited) {
    timer.expires_after(std::chrono::milliseconds(5));
    co_await timer.async_wait(asio::use_awaitable);
  }
}

asio::awaitable<Reply> LocalService::answer(const Request& request) {
  {
    // The inner block ends the lock before the first co_await; held across a suspension, it would
    // block received() and the next request.
    std::lock_guard lock(mutex_);
    received_.push_back({std::string(request.method_string()), std::string(request.target()),
                         std::string(request[http::field::content_type]), request.body()});
  }
  const std::string_view target = request.target();
  // The held-back paths and the two that set flags match none of the fixed answers below, so they
  // end at the "hello from" line.
  if (target == "/api/after-quick") co_await wait_for(quick_answered_);
  if (target == "/api/after-release") co_await wait_for(released_);
  if (target == "/api/quick") quick_answered_ = true;
  if (target == "/api/release") released_ = true;
  if (target == "/api/missing")
    co_return make_response(http::status::not_found, "text/plain", "no such thing");
  if (target == "/api/fail")
    co_return make_response(http::status::internal_server_error, "text/plain", "it broke");
  if (target == "/api/empty") co_return make_response(http::status::ok, "text/plain", "");
  // E9 opens a three-byte sequence in UTF-8 but nothing follows it, which makes this body invalid.
  if (target == "/api/latin1") co_return make_response(http::status::ok, "text/plain", "caf\xE9");
  if (target == "/api/echo")
    co_return make_response(http::status::ok, "text/plain", request.body());
  if (target == "/health") {
    Response reply =
        make_response(http::status::ok, "application/json",
                      R"({"status":"ok","writes":"ok","service":"tapro","version":"2.4.7"})");
    reply.set(http::field::access_control_allow_origin, "*");
    co_return reply;
  }
  if (target == "/api/foreign.html")
    co_return make_response(http::status::ok, "text/html", kForeignPage);
  // The target includes the query, so /api/tabs?bar_id=2 is echoed whole, and a path above with a
  // query added would land here too.
  co_return make_response(http::status::ok, "text/plain", "hello from " + std::string(target));
}

}  // namespace tapro::shell::testing
