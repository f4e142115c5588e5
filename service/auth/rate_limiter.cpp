#include "auth/rate_limiter.h"

namespace tapro {

RateLimiter::RateLimiter(int limit, std::chrono::seconds window) : limit_(limit), window_(window) {}

std::optional<std::chrono::seconds> RateLimiter::blocked_for(const std::string& key,
                                                             TimePoint now) {
  std::lock_guard lock(mutex_);
  const auto found = windows_.find(key);
  if (found == windows_.end()) return std::nullopt;
  const TimePoint ends = found->second.started + window_;
  if (now >= ends) {
    windows_.erase(found);
    return std::nullopt;
  }
  if (found->second.failures < limit_) return std::nullopt;
  return std::chrono::ceil<std::chrono::seconds>(ends - now);
}

void RateLimiter::record_failure(const std::string& key, TimePoint now) {
  std::lock_guard lock(mutex_);
  // Forget windows that have ended, so the map holds only recent keys.
  if (windows_.size() > 100000)
    std::erase_if(windows_,
                  [&](const auto& entry) { return now >= entry.second.started + window_; });
  auto [entry, created] = windows_.try_emplace(key, Window{now, 0});
  if (!created && now >= entry->second.started + window_) entry->second = Window{now, 0};
  ++entry->second.failures;
}

void RateLimiter::forget(const std::string& key) {
  std::lock_guard lock(mutex_);
  windows_.erase(key);
}

std::string retry_text(std::chrono::seconds wait) {
  if (wait.count() <= 90) return "try again in " + std::to_string(wait.count()) + " seconds";
  return "try again in " + std::to_string((wait.count() + 59) / 60) + " minutes";
}

}  // namespace tapro
