#include "idempotency/idempotent_answers.h"

#include "api/api_error.h"

namespace tapro {
namespace {

constexpr auto kKeepFor = std::chrono::hours(24);

std::string request_path(const Request& request) {
  return std::string(target_path(request.target()));
}

}  // namespace

std::optional<Response> kept_answer(Database& database, const std::string& business_id,
                                    const std::string& key, const Request& request, TimePoint now) {
  const Rows rows = database.query(
      "SELECT method, path, status, body FROM idempotent_answers "
      "WHERE business_id = ? AND idempotency_key = ? AND created_at > ?",
      {business_id, key, iso_time(now - kKeepFor)});
  if (rows.empty()) return std::nullopt;
  const Row& row = rows.front();
  if (row.text(0) != std::string(request.method_string()) || row.text(1) != request_path(request)) {
    throw ApiError(http::status::unprocessable_entity,
                   "This Idempotency-Key was already used for " + row.text(0) + " " + row.text(1) +
                       "; send a new key for a different write");
  }
  Response response =
      make_response(static_cast<http::status>(row.integer(2)), "application/json", row.text(3));
  response.set(kReplayedHeader, "true");
  return response;
}

void keep_answer(Database& database, const std::string& business_id, const std::string& key,
                 const Request& request, const Response& response, TimePoint now) {
  database.execute("DELETE FROM idempotent_answers WHERE business_id = ? AND created_at <= ?",
                   {business_id, iso_time(now - kKeepFor)});
  database.execute("DELETE FROM idempotent_answers WHERE business_id = ? AND idempotency_key = ?",
                   {business_id, key});
  database.execute(
      "INSERT INTO idempotent_answers "
      "(business_id, idempotency_key, method, path, status, body, created_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?)",
      {business_id, key, std::string(request.method_string()), request_path(request),
       static_cast<std::int64_t>(response.result_int()), response.body(), iso_time(now)});
}

}  // namespace tapro
