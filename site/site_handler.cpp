/*
 * Puts the method check and the security headers around whichever host the policy selects, so that
 * both hosts and the 405 answer leave with the same protection. It also works out, ahead of
 * serving, which origins that policy holds.
 */
#include "site_handler.h"

#include <algorithm>

#include "dev_server.h"
#include "page_policy.h"
#include "public_host.h"
#include "security_headers.h"

namespace tapro::site {

Reply serve_site_request(const WebFolder& folder, const Request& request,
                         const SitePolicy& policy) {
  if (request.method() != http::verb::get && request.method() != http::verb::head) {
    Response refused = text_response(http::status::method_not_allowed, "405 Method Not Allowed");
    refused.set(http::field::allow, "GET, HEAD");
    add_security_headers(refused, policy.connect_origins);
    return refused;
  }
  Reply reply = policy.public_host ? serve_public_request(folder, request)
                                   : Reply(serve_dev_request(folder, request));
  // Comes after the host's answer because a page's policy depends on its body. A streamed download
  // has no body here, but its type is not HTML, so none is needed.
  add_security_headers(reply.response, policy.connect_origins);
  return reply;
}

std::vector<std::string> connect_origins_for(const WebFolder& folder,
                                             std::vector<std::string> origins) {
  const WebFolder::File settings = folder.read("/site-config.json");
  // A missing or unreadable settings file is no error: the given origins stand alone.
  if (settings.outcome != WebFolder::Outcome::found) return origins;
  const std::string service = service_origin_in_settings(settings.contents);
  if (!service.empty() && std::ranges::find(origins, service) == origins.end()) {
    origins.push_back(service);
  }
  return origins;
}

}  // namespace tapro::site
