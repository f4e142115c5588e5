/*
 * Builds complete responses and cuts request targets and header values down to the part that
 * handlers compare.
 */
#include "http/message.h"

namespace tapro {

Response make_response(http::status status, std::string_view content_type, std::string body) {
  // 11 is Beast's number for HTTP/1.1.
  Response response{status, 11};
  response.set(http::field::content_type, content_type);
  response.body() = std::move(body);
  // Sets Content-Length from the body, so it must follow the assignment.
  response.prepare_payload();
  return response;
}

std::string_view target_path(std::string_view target) {
  return target.substr(0, target.find_first_of("?#"));
}

std::string_view trimmed_header_value(std::string_view value) {
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  return value;
}

}  // namespace tapro
