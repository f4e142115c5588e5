// Slows down guessing per key (a user name, an address, a device key). The
// first few failures of a key are free; after them each further attempt
// must wait a delay that doubles up to a cap and then ends by itself, so
// nobody can lock a key out for good. An attempt is counted when it is
// claimed, before its password is checked, so attempts sent at once all
// count. The counts live in the database, so a restart forgets nothing and
// every instance of one database counts together; a key left alone for a
// day starts afresh.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "api/clock.h"
#include "store/database.h"

namespace tapro {

struct AttemptLimit {
  std::string name;  // tells this limit's counts apart from the others'
  int free_attempts;
  std::chrono::milliseconds first_delay;
  std::chrono::milliseconds longest_delay;
};

class RateLimiter {
 public:
  explicit RateLimiter(AttemptLimit limit);

  // Each commits at once, in a transaction of its own, so call them with
  // none open: the request that failed is about to be refused and roll back
  // its own.

  // Counts one attempt of `key` and answers nothing when it may go ahead;
  // otherwise counts nothing and answers how long the key must wait.
  std::optional<std::chrono::seconds> claim(Database& db, const std::string& key,
                                            TimePoint now) const;
  // After an attempt that succeeded: `forget` clears the key's count (the
  // account whose password was right), `release` takes back the one attempt
  // claimed (an address, which strangers share with the till).
  void forget(Database& db, const std::string& key) const;
  void release(Database& db, const std::string& key, TimePoint now) const;

 private:
  AttemptLimit limit_;
};

// "try again in 3 minutes" / "in 40 seconds", for 429 messages.
std::string retry_text(std::chrono::seconds wait);

}  // namespace tapro
