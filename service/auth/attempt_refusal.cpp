/*
 * Builds the 429 from one wait: 150 seconds reads as "3 minutes" in the message and 150 in
 * Retry-After.
 */
#include "auth/attempt_refusal.h"

#include "auth/rate_limiter.h"
#include "http/json.h"

namespace tapro {

Response too_many_attempts(const std::string& what, std::chrono::seconds wait) {
  Response response = json_error(http::status::too_many_requests, what + "; " + retry_text(wait));
  response.set(http::field::retry_after, std::to_string(wait.count()));
  return response;
}

}  // namespace tapro
