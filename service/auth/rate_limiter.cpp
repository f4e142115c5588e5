#include "auth/rate_limiter.h"

namespace tapro {
namespace {

// Runs `write` in a transaction of its own, which commits whatever the
// request that called it does next.
template <typename Write>
void write_now(Database& db, Write write) {
  WriteTransaction transaction(db);
  write();
  transaction.commit();
}

}  // namespace

RateLimiter::RateLimiter(std::string name, int limit, std::chrono::seconds window)
    : name_(std::move(name)), limit_(limit), window_(window) {}

// The key's window while it lasts; nothing once it has ended.
std::optional<RateLimiter::Window> RateLimiter::window_of(Database& db, const std::string& key,
                                                          TimePoint now) const {
  const Rows rows = db.query(
      "SELECT window_started, failures FROM failed_attempts "
      "WHERE limit_name = ? AND attempt_key = ?",
      {name_, key});
  if (rows.empty()) return std::nullopt;
  const auto started = parse_iso_time(rows.front().text(0));
  if (!started || now >= *started + window_ || now < *started) return std::nullopt;
  return Window{*started, static_cast<int>(rows.front().integer(1))};
}

std::optional<std::chrono::seconds> RateLimiter::blocked_for(Database& db, const std::string& key,
                                                             TimePoint now) const {
  const auto window = window_of(db, key, now);
  if (!window || window->failures < limit_) return std::nullopt;
  return std::chrono::ceil<std::chrono::seconds>(window->started + window_ - now);
}

void RateLimiter::record_failure(Database& db, const std::string& key, TimePoint now) const {
  write_now(db, [&] {
    const auto window = window_of(db, key, now);
    const Window counted = window ? Window{window->started, window->failures + 1} : Window{now, 1};
    db.execute(
        "INSERT INTO failed_attempts (limit_name, attempt_key, window_started, failures) "
        "VALUES (?, ?, ?, ?) ON CONFLICT (limit_name, attempt_key) DO UPDATE SET "
        "window_started = excluded.window_started, failures = excluded.failures",
        {name_, key, iso_time(counted.started), std::int64_t{counted.failures}});
    // Windows that ended go when a new one starts, so the table holds only
    // recent keys.
    if (!window) {
      db.execute("DELETE FROM failed_attempts WHERE limit_name = ? AND window_started < ?",
                 {name_, iso_time(now - window_)});
    }
  });
}

void RateLimiter::forget(Database& db, const std::string& key) const {
  const Params where{name_, key};
  if (db.query("SELECT 1 FROM failed_attempts WHERE limit_name = ? AND attempt_key = ?", where)
          .empty()) {
    return;
  }
  write_now(db, [&] {
    db.execute("DELETE FROM failed_attempts WHERE limit_name = ? AND attempt_key = ?", where);
  });
}

std::string retry_text(std::chrono::seconds wait) {
  if (wait.count() <= 90) return "try again in " + std::to_string(wait.count()) + " seconds";
  return "try again in " + std::to_string((wait.count() + 59) / 60) + " minutes";
}

}  // namespace tapro
