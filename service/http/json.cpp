#include "http/json.h"

namespace tapro {

Response json_response(http::status status, const nlohmann::json& body) {
  // Replacing invalid UTF-8 keeps one bad stored string from failing a whole answer.
  return make_response(status, "application/json",
                       body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

Response json_error(http::status status, std::string_view message) {
  return json_response(status, {{"message", message}});
}

}  // namespace tapro
