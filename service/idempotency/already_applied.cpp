/*
 * Wraps the stored record in a 200 JSON answer and marks it as a repeat with kReplayedHeader.
 */
#include "idempotency/already_applied.h"

#include "http/json.h"
#include "idempotency/idempotent_answers.h"

namespace tapro {

Response already_applied(const nlohmann::json& body) {
  Response response = json_response(http::status::ok, body);
  response.set(kReplayedHeader, "true");
  return response;
}

}  // namespace tapro
