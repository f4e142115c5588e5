// A stand-in for the service on a free loopback port, for the proxy commands'
// tests. It records what it receives and answers by path:
//   /api/missing 404, /api/fail 500, /api/empty 200 "",
//   /api/latin1 200 with a body that is not UTF-8, /api/echo the request body,
//   /api/foreign.html a page that tries a shell command and posts the outcome
//   to /api/foreign-report,
//   /health answers as a Tapro service of this version, to any origin,
//   /api/after-quick waits until /api/quick has been answered and
//   /api/after-release until /api/release has been received (10 s at most),
//   and any other path 200 "hello from " and the target.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/running_server.h"

namespace tapro::shell::testing {

struct ReceivedRequest {
  std::string method;
  std::string target;
  std::string content_type;
  std::string body;
};

class LocalService {
 public:
  LocalService();

  // The prefix to give the commands in place of the real service's.
  std::string prefix() const;
  unsigned short port() const;
  std::vector<ReceivedRequest> received() const;

 private:
  asio::awaitable<Reply> answer(const Request& request);
  asio::awaitable<void> wait_for(const bool& flag);

  mutable std::mutex mutex_;
  std::vector<ReceivedRequest> received_;
  // Touched only on the server's thread.
  bool quick_answered_ = false;
  bool released_ = false;
  std::unique_ptr<tapro::testing::RunningServer> server_;
};

}  // namespace tapro::shell::testing
