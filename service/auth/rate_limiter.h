// Counts failures per key (a user name, an address) in a fixed window. A key
// that reached its limit is refused until its window ends. Kept in memory:
// it protects one service process, which is what holds the passwords' CPU.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "api/clock.h"

namespace tapro {

class RateLimiter {
 public:
  RateLimiter(int limit, std::chrono::seconds window);

  // How long until `key` may try again; nothing when it may try now.
  std::optional<std::chrono::seconds> blocked_for(const std::string& key, TimePoint now);
  void record_failure(const std::string& key, TimePoint now);
  void forget(const std::string& key);

 private:
  struct Window {
    TimePoint started;
    int failures = 0;
  };
  int limit_;
  std::chrono::seconds window_;
  std::mutex mutex_;
  std::map<std::string, Window> windows_;
};

// "try again in 3 minutes" / "in 40 seconds", for 429 messages.
std::string retry_text(std::chrono::seconds wait);

}  // namespace tapro
