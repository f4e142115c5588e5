#include "idempotency/idempotent_answers.h"

#include <atomic>
#include <nlohmann/json.hpp>

#include "api/api_error.h"
#include "auth/tokens.h"

namespace tapro {
namespace {

constexpr auto kKeepFor = std::chrono::hours(24);
// Expired answers are never handed back (kept_answer reads only younger ones),
// so removing them only frees space: once an hour keeps the scan of the
// table out of nearly every write.
constexpr auto kSweepEvery = std::chrono::hours(1);

std::string request_path(const Request& request) {
  return std::string(target_path(request.target()));
}

// True for one caller per hour of `now`, whichever of the workers asks.
bool sweep_due(TimePoint now) {
  static std::atomic<TimePoint::rep> next_sweep = 0;
  auto next = next_sweep.load();
  return now.time_since_epoch().count() >= next &&
         next_sweep.compare_exchange_strong(next, (now + kSweepEvery).time_since_epoch().count());
}

}  // namespace

std::string body_hash(const Request& request, const nlohmann::json& parsed) {
  return sha256_hex(parsed.is_discarded() ? request.body() : parsed.dump());
}

std::optional<Response> kept_answer(Database& database, KeyOwner owner, const std::string& key,
                                    const KeyedWrite& write, TimePoint now) {
  const Request& request = write.request;
  const Rows rows = database.query(
      "SELECT method, path, status, body, user_id, request_hash FROM idempotent_answers "
      "WHERE business_id = ? AND idempotency_key = ? AND created_at > ?",
      {owner.business_id, key, iso_time(now - kKeepFor)});
  if (rows.empty()) return std::nullopt;
  const Row& row = rows.front();
  if (row.text(0) != std::string(request.method_string()) || row.text(1) != request_path(request)) {
    throw ApiError(http::status::unprocessable_entity,
                   "This Idempotency-Key was already used for " + row.text(0) + " " + row.text(1) +
                       "; send a new key for a different write");
  }
  // Answers kept before they were bound to a user and body have neither.
  if ((!row.is_null(4) && row.text(4) != owner.user_id) ||
      (!row.is_null(5) && row.text(5) != write.body_hash)) {
    throw ApiError(http::status::unprocessable_entity,
                   "This Idempotency-Key was already used for a different request; send a new "
                   "key for a different write");
  }
  Response response =
      make_response(static_cast<http::status>(row.integer(2)), "application/json", row.text(3));
  response.set(kReplayedHeader, "true");
  return response;
}

void keep_answer(Database& database, KeyOwner owner, const std::string& key,
                 const KeyedWrite& write, const Response& response, TimePoint now) {
  const Request& request = write.request;
  if (sweep_due(now)) {
    database.execute_unread("DELETE FROM idempotent_answers WHERE created_at <= ?",
                            {iso_time(now - kKeepFor)});
  }
  // An expired answer of the same key gives way to this one.
  database.execute_unread(
      "INSERT INTO idempotent_answers (business_id, idempotency_key, method, path, status, body, "
      "created_at, user_id, request_hash) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
      "ON CONFLICT (business_id, idempotency_key) DO UPDATE SET method = excluded.method, "
      "path = excluded.path, status = excluded.status, body = excluded.body, "
      "created_at = excluded.created_at, user_id = excluded.user_id, "
      "request_hash = excluded.request_hash",
      {owner.business_id, key, std::string(request.method_string()), request_path(request),
       static_cast<std::int64_t>(response.result_int()), response.body(), iso_time(now),
       owner.user_id, write.body_hash});
}

}  // namespace tapro
