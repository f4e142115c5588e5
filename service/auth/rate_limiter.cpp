#include "auth/rate_limiter.h"

#include <algorithm>

namespace tapro {
namespace {

using std::chrono::milliseconds;

// A key untried this long after its wait ended starts afresh.
constexpr auto kForgottenAfter = std::chrono::hours(24);

// Attempts sent at once each take their time on arrival and then queue for
// the write lock, so one may claim after another that arrived later. Only a
// wait ever moves a key's next allowed time past the present, and a new key
// starts this far back, so no attempt is refused for a later one's time.
constexpr std::int64_t kArrivalSpread = 60'000;

std::int64_t epoch_ms(TimePoint time) {
  return std::chrono::duration_cast<milliseconds>(time.time_since_epoch()).count();
}

// Runs `write` in a transaction of its own, which commits whatever the
// request that called it does next.
template <typename Write>
auto write_now(Database& db, Write write) {
  WriteTransaction transaction(db);
  auto result = write();
  transaction.commit();
  return result;
}

// The delay an attempt sets for the next one, from the row's counts before
// it: none while free attempts remain, then the first delay, doubling up to
// the longest. Its values are, in order: free attempts, first delay, longest
// delay twice.
constexpr const char* kNextDelay =
    "CASE WHEN failures + 1 < ? THEN 0 WHEN delay_ms = 0 THEN ? "
    "WHEN delay_ms * 2 > ? THEN ? ELSE delay_ms * 2 END";

}  // namespace

RateLimiter::RateLimiter(AttemptLimit limit) : limit_(std::move(limit)) {}

std::optional<std::chrono::seconds> RateLimiter::claim(Database& db, const std::string& key,
                                                       TimePoint now) const {
  const std::int64_t now_ms = epoch_ms(now);
  const std::int64_t forgotten_before = now_ms - milliseconds(kForgottenAfter).count();
  return write_now(db, [&]() -> std::optional<std::chrono::seconds> {
    db.execute(
        "DELETE FROM attempt_limits WHERE limit_name = ? AND attempt_key = ? "
        "AND next_allowed_ms < ?",
        {limit_.name, key, forgotten_before});
    const bool new_key = db.execute(
                             "INSERT INTO attempt_limits "
                             "(limit_name, attempt_key, failures, delay_ms, next_allowed_ms) "
                             "VALUES (?, ?, 0, 0, ?) "
                             "ON CONFLICT (limit_name, attempt_key) DO NOTHING",
                             {limit_.name, key, now_ms - kArrivalSpread}) == 1;
    // Keys long quiet go when a new one comes, so the table holds only
    // recent ones.
    if (new_key) {
      db.execute("DELETE FROM attempt_limits WHERE limit_name = ? AND next_allowed_ms < ?",
                 {limit_.name, forgotten_before});
    }
    // One statement decides and counts, so two attempts at once never both
    // see the same count.
    const std::int64_t free = limit_.free_attempts;
    const std::int64_t first = limit_.first_delay.count();
    const std::int64_t longest = limit_.longest_delay.count();
    const std::int64_t claimed = db.execute(
        sql_of({"UPDATE attempt_limits SET failures = failures + 1, delay_ms = ", kNextDelay,
                ", next_allowed_ms = CASE WHEN failures + 1 < ? THEN next_allowed_ms ELSE ? + ",
                kNextDelay,
                " END WHERE limit_name = ? AND attempt_key = ? AND next_allowed_ms <= ?"}),
        {free, first, longest, longest, free, now_ms, free, first, longest, longest, limit_.name,
         key, now_ms});
    if (claimed == 1) return std::nullopt;
    const Rows rows = db.query(
        "SELECT next_allowed_ms FROM attempt_limits WHERE limit_name = ? AND attempt_key = ?",
        {limit_.name, key});
    const std::int64_t wait_ms = rows.empty() ? 0 : rows.front().integer(0) - now_ms;
    return std::chrono::seconds(std::max<std::int64_t>(1, (wait_ms + 999) / 1000));
  });
}

void RateLimiter::forget(Database& db, const std::string& key) const {
  write_now(db, [&] {
    return db.execute("DELETE FROM attempt_limits WHERE limit_name = ? AND attempt_key = ?",
                      {limit_.name, key});
  });
}

// Attempts still being checked count as failures, so a wait that they set
// is lifted when they turn out right and the failures left are free ones.
void RateLimiter::release(Database& db, const std::string& key, TimePoint now) const {
  const std::int64_t free = limit_.free_attempts;
  write_now(db, [&] {
    return db.execute(
        "UPDATE attempt_limits SET failures = failures - 1, "
        "delay_ms = CASE WHEN failures - 1 < ? THEN 0 ELSE delay_ms END, "
        "next_allowed_ms = CASE WHEN failures - 1 < ? AND next_allowed_ms > ? THEN ? "
        "ELSE next_allowed_ms END "
        "WHERE limit_name = ? AND attempt_key = ? AND failures > 0",
        {free, free, epoch_ms(now), epoch_ms(now), limit_.name, key});
  });
}

std::string retry_text(std::chrono::seconds wait) {
  if (wait.count() <= 90) return "try again in " + std::to_string(wait.count()) + " seconds";
  return "try again in " + std::to_string((wait.count() + 59) / 60) + " minutes";
}

}  // namespace tapro
