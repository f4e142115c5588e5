/*
 * Keeps sessions in a map under one mutex, with a counter that settles the race between a database
 * lookup and a sign-out. The caller reads the counter, asks the database and offers the result
 * with that number; if forget_all ran in between, the numbers differ and keep drops the result.
 */
#include "auth/session_cache.h"

namespace tapro {

std::uint64_t SessionCache::generation() const {
  std::lock_guard lock(mutex_);
  return generation_;
}

std::optional<Session> SessionCache::find(const std::string& token_hash, TimePoint now) const {
  std::lock_guard lock(mutex_);
  const auto found = entries_.find(token_hash);
  if (found == entries_.end()) return std::nullopt;
  const Entry& entry = found->second;
  // A clock set back puts `now` before kept_at; the entry then counts as stale instead of living
  // longer.
  if (now - entry.kept_at >= kLife || now < entry.kept_at || now >= entry.session.expires_at) {
    return std::nullopt;
  }
  return entry.session;
}

void SessionCache::keep(const std::string& token_hash, const Session& session,
                        std::uint64_t generation, TimePoint now) {
  std::lock_guard lock(mutex_);
  if (generation != generation_) return;
  if (entries_.size() >= kMaxEntries) entries_.clear();
  entries_.insert_or_assign(token_hash, Entry{session, now});
}

void SessionCache::forget_all() {
  std::lock_guard lock(mutex_);
  ++generation_;
  entries_.clear();
}

}  // namespace tapro
