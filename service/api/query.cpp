#include "api/query.h"

#include "api/api_error.h"
#include "http/percent_decode.h"
#include "http/query_string.h"

namespace tapro {

std::optional<std::string> query_value(std::string_view target, std::string_view name) {
  const auto encoded = encoded_query_value(target, name);
  if (!encoded) return std::nullopt;
  auto decoded = percent_decode(*encoded);
  if (!decoded) throw bad_request("Query value " + std::string(name) + " is not properly encoded");
  if (decoded->find('\0') != std::string::npos) {
    throw bad_request("Query value " + std::string(name) + " must not contain the NUL character");
  }
  return decoded;
}

}  // namespace tapro
