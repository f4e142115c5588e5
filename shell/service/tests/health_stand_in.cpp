/*
 * Runs an HTTP server that gives one fixed JSON reply for the health path and 404 for other
 * targets, plus helpers for a free port and a matching body.
 */
#include "health_stand_in.h"

#include <nlohmann/json.hpp>

namespace tapro::shell::testing {

// The handler reads body_ and status_ through this, so both members are declared, and thus set,
// before server_.
HealthStandIn::HealthStandIn(std::string body, http::status status)
    : body_(std::move(body)),
      status_(status),
      server_(std::make_unique<tapro::testing::RunningServer>(
          [this](const Request& request) -> asio::awaitable<Reply> {
            if (request.target() != "/health") {
              co_return make_response(http::status::not_found, "text/plain", "not here");
            }
            co_return make_response(status_, "application/json", body_);
          },
          [](http::status status, std::string_view message) {
            return make_response(status, "text/plain", std::string(message));
          })) {}

std::string HealthStandIn::url() const { return "http://127.0.0.1:" + std::to_string(port()); }

unsigned short unused_port() {
  const HealthStandIn gone("{}");
  return gone.port();
}

std::string tapro_health(const std::string& version) {
  return nlohmann::json{
      {"status", "ok"}, {"writes", "ok"}, {"service", "tapro"}, {"version", version}}
      .dump();
}

}  // namespace tapro::shell::testing
