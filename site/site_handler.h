// Every answer of the site server, as the development server or the public
// host: GET and HEAD only (405 otherwise), each answer with its security
// headers.
#pragma once

#include <string>
#include <vector>

#include "http/message.h"
#include "web_folder.h"

namespace tapro::site {

struct SitePolicy {
  bool public_host = false;
  // Where pages may send requests besides the site itself: the service.
  std::vector<std::string> connect_origins;
};

Reply serve_site_request(const WebFolder& folder, const Request& request, const SitePolicy& policy);

// `origins` and the origin of the serviceUrl the site's settings
// (/site-config.json) give the pages, which they call.
std::vector<std::string> connect_origins_for(const WebFolder& folder,
                                             std::vector<std::string> origins);

}  // namespace tapro::site
