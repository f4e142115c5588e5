// Recently found sessions, by token hash, so that a till's stream of requests
// does not look its session up in the database every time. An entry lives a
// few seconds at most. Anything that may end or change sessions (sign-out,
// a password, role or name change, a deleted user, a suspended business)
// forgets every entry, and an entry found before that moment is never kept.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "auth/sessions.h"

namespace tapro {

class SessionCache {
 public:
  static constexpr auto kLife = std::chrono::seconds(5);
  static constexpr std::size_t kMaxEntries = 10'000;

  // Taken before the database is asked, and handed to keep().
  std::uint64_t generation() const;
  std::optional<Session> find(const std::string& token_hash, TimePoint now) const;
  // Keeps `session` unless everything was forgotten since `generation`.
  void keep(const std::string& token_hash, const Session& session, std::uint64_t generation,
            TimePoint now);
  void forget_all();

 private:
  struct Entry {
    Session session;
    TimePoint kept_at;
  };
  mutable std::mutex mutex_;
  std::uint64_t generation_ = 0;
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace tapro
