/*
 * Decides from a fixed list of origins whether a page may call the service, and writes the
 * matching CORS headers. A request that is_preflight() recognises is answered whole by
 * answer_preflight(); other answers pass through decorate(), which preflights for allowed origins
 * use too. The list does not change after construction.
 */
#include "http/cors.h"

#include <algorithm>

#include "http/json.h"

namespace tapro {
namespace {

constexpr std::string_view kAllowedMethods = "GET, POST, PUT, DELETE, OPTIONS";
constexpr std::string_view kAllowedHeaders =
    "Authorization, Content-Type, Idempotency-Key, If-None-Match, X-Supervisor-Approval";
// Pages of another origin read these of an answer only when told they may.
constexpr std::string_view kExposedHeaders = "ETag, Idempotent-Replayed";
constexpr std::string_view kPreflightCacheSeconds = "600";

}  // namespace

CorsPolicy::CorsPolicy(std::vector<std::string> allowed_origins)
    : allowed_origins_(std::move(allowed_origins)) {}

bool CorsPolicy::allows(std::string_view origin) const {
  return std::find(allowed_origins_.begin(), allowed_origins_.end(), origin) !=
         allowed_origins_.end();
}

// An OPTIONS request without both headers is an ordinary one and is left to other handling.
bool CorsPolicy::is_preflight(const Request& request) {
  return request.method() == http::verb::options &&
         request.find(http::field::origin) != request.end() &&
         request.find(http::field::access_control_request_method) != request.end();
}

Response CorsPolicy::answer_preflight(const Request& request) const {
  const auto origin = request[http::field::origin];
  if (!allows(origin)) {
    return json_error(http::status::forbidden,
                      "Origin " + std::string(origin) +
                          " may not call this service; start it with --allowed-origin " +
                          std::string(origin) + " to allow it");
  }
  Response response{http::status::no_content, request.version()};
  response.set(http::field::access_control_allow_methods, kAllowedMethods);
  response.set(http::field::access_control_allow_headers, kAllowedHeaders);
  response.set(http::field::access_control_max_age, kPreflightCacheSeconds);
  decorate(request, response);
  return response;
}

void CorsPolicy::decorate(const Request& request, Response& response) const {
  // A compressed answer already varies by its encoding; it varies by Origin too.
  const std::string vary(response[http::field::vary]);
  // Vary is set for refused origins as well; otherwise a cache could hand an answer without the
  // grant to an allowed origin.
  response.set(http::field::vary, vary.empty() ? "Origin" : vary + ", Origin");
  const auto origin = request[http::field::origin];
  if (!origin.empty() && allows(origin)) {
    // Echoes the one origin that asked, because the header can hold a single origin and not a
    // list.
    response.set(http::field::access_control_allow_origin, origin);
    response.set(http::field::access_control_expose_headers, kExposedHeaders);
  }
}

}  // namespace tapro
