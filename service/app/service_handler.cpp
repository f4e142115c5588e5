#include "app/service_handler.h"

#include <cstdio>

#include "api/routes.h"
#include "app/log_line.h"
#include "app/service_routes.h"
#include "http/json.h"
#include "store/database.h"

namespace tapro {
namespace {

// The path as it may go in a log line: no query, nothing that could end or
// forge a line, and no longer than a line should be.
std::string loggable_path(const Request& request) {
  std::string path(target_path(request.target()).substr(0, 200));
  for (char& c : path) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return path;
}

std::string request_name(const Request& request) {
  return std::string(request.method_string()) + ' ' + loggable_path(request);
}

Response failure_answer(const Request& request, const std::exception& failure) {
  const auto* storage = dynamic_cast<const StorageFailure*>(&failure);
  const bool disk_full = storage && storage->cause() == StorageFailure::Cause::disk_full;
  const http::status status =
      disk_full ? http::status::insufficient_storage : http::status::internal_server_error;
  log_line("error: " + request_name(request) + " answered " +
           std::to_string(static_cast<unsigned>(status)) + ": " + failure.what());
  if (storage) return json_error(status, storage->public_message());
  return json_error(status,
                    "The server met a fault and could not answer; try again, and if it "
                    "persists ask whoever runs the server to check its log");
}

}  // namespace

ServiceHandler::ServiceHandler(CorsPolicy cors, ServiceContext& context, bool log_requests)
    : cors_(std::move(cors)), context_(context), log_requests_(log_requests) {
  add_service_routes(router_, context);
}

asio::awaitable<Reply> ServiceHandler::operator()(const Request& request) const {
  const auto started = std::chrono::steady_clock::now();
  Reply reply = co_await answer(request);
  if (log_requests_) {
    log_request(request, reply.response, std::chrono::steady_clock::now() - started);
  }
  co_return reply;
}

asio::awaitable<Reply> ServiceHandler::answer(const Request& request) const {
  if (CorsPolicy::is_preflight(request)) co_return cors_.answer_preflight(request);
  std::optional<Reply> reply;
  try {
    reply.emplace(co_await router_.dispatch(request));
  } catch (const std::exception& failure) {
    reply.emplace(failure_answer(request, failure));
  }
  cors_.decorate(request, reply->response);
  // Every answer is JSON (or the event stream) and says so; nothing a signed-in
  // caller reads may be kept by a browser or proxy for the next one.
  reply->response.set("X-Content-Type-Options", "nosniff");
  if (request.count(http::field::authorization) != 0) {
    reply->response.set(http::field::cache_control, "no-store");
  }
  co_return std::move(*reply);
}

// The caller's business is the session's that answered the request, which
// the request left in the session cache.
void ServiceHandler::log_request(const Request& request, const Response& response,
                                 std::chrono::steady_clock::duration took) const {
  char duration[32];
  std::snprintf(duration, sizeof duration, " %.1fms",
                std::chrono::duration<double, std::milli>(took).count());
  std::string line = request_name(request) + ' ' + std::to_string(response.result_int()) + duration;
  if (const auto session = cached_session(context_, request)) {
    line += " business=" + session->business_id;
  }
  log_line(line);
}

}  // namespace tapro
