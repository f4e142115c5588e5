// Cross-origin rules: which web origins may call the service from a page.
// Allowed origins get Access-Control-Allow-Origin on every answer and their
// preflights answered; any other origin gets no CORS headers at all, so the
// browser keeps its pages away from the answers.
#pragma once

#include <string>
#include <vector>

#include "http/message.h"

namespace tapro {

class CorsPolicy {
 public:
  explicit CorsPolicy(std::vector<std::string> allowed_origins);

  bool allows(std::string_view origin) const;
  static bool is_preflight(const Request& request);

  // 204 with the CORS grants for an allowed origin; 403 otherwise.
  Response answer_preflight(const Request& request) const;
  // Adds the CORS headers an allowed origin needs to read `response`.
  void decorate(const Request& request, Response& response) const;

 private:
  std::vector<std::string> allowed_origins_;
};

}  // namespace tapro
