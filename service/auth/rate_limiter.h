// Counts failures per key (a user name, an address) in a fixed window. A key
// that reached its limit is refused until its window ends. The counts live in
// the database, so a restart forgets nothing and every instance of one
// database counts together.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "api/clock.h"
#include "store/database.h"

namespace tapro {

class RateLimiter {
 public:
  // `name` tells this limit's counts apart from the others'.
  RateLimiter(std::string name, int limit, std::chrono::seconds window);

  // How long until `key` may try again; nothing when it may try now.
  std::optional<std::chrono::seconds> blocked_for(Database& db, const std::string& key,
                                                  TimePoint now) const;
  // Each commits at once, in a transaction of its own, so call them with
  // none open: the request that failed is about to be refused and roll back
  // its own.
  void record_failure(Database& db, const std::string& key, TimePoint now) const;
  void forget(Database& db, const std::string& key) const;

 private:
  struct Window {
    TimePoint started;
    int failures = 0;
  };
  std::optional<Window> window_of(Database& db, const std::string& key, TimePoint now) const;

  std::string name_;
  int limit_;
  std::chrono::seconds window_;
};

// "try again in 3 minutes" / "in 40 seconds", for 429 messages.
std::string retry_text(std::chrono::seconds wait);

}  // namespace tapro
