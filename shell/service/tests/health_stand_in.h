// Something on a free loopback port that answers GET /health with the body
// and status a test gives it, as a service of another version or no Tapro
// service at all would.
#pragma once

#include <memory>
#include <string>

#include "support/running_server.h"

namespace tapro::shell::testing {

class HealthStandIn {
 public:
  explicit HealthStandIn(std::string body, http::status status = http::status::ok);

  std::string url() const;
  unsigned short port() const { return server_->port(); }

 private:
  std::string body_;
  http::status status_;
  std::unique_ptr<tapro::testing::RunningServer> server_;
};

// A loopback port that nothing listens on just now (the system's choice).
unsigned short unused_port();

// The body of a Tapro service of `version`.
std::string tapro_health(const std::string& version);

}  // namespace tapro::shell::testing
