/*
 * Sets the headers on a finished answer: an HTML page's policy is made from the hashes of its
 * body's scripts, so the body must not change afterwards.
 */
#include "security_headers.h"

#include "page_policy.h"

namespace tapro::site {

void add_security_headers(Response& response, const std::vector<std::string>& connect_origins) {
  response.set("X-Content-Type-Options", "nosniff");
  response.set("X-Frame-Options", "DENY");
  if (response[http::field::content_type].starts_with("text/html")) {
    response.set("Content-Security-Policy", page_policy(response.body(), connect_origins));
  } else {
    response.set("Content-Security-Policy", "frame-ancestors 'none'");
  }
}

}  // namespace tapro::site
