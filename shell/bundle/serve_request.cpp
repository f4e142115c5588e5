/*
 * Turns an address into a path, then into a short list of candidate keys, and answers with the
 * first one the bundle can deliver. The body moves into the response before the policy is
 * computed, so the policy is made from the very bytes sent.
 */
#include "bundle/serve_request.h"

#include "bundle/request_path.h"
#include "http/content_type.h"
#include "page_policy.h"

namespace tapro::bundle {

AssetResponse serve_request(const AssetBundle& bundle, std::string_view address,
                            const std::vector<std::string>& connect_origins) {
  const std::string path = request_path(address);
  const std::string name = path.empty() ? "/index.html" : path.starts_with('/') ? path : "/" + path;
  // "/docs" tries "/docs", "/docs.html", "/docs/index.html" and "/index.html"; a damaged stream
  // counts as a miss and falls through to the next.
  for (const std::string& key :
       {name, name + ".html", name + "/index.html", std::string("/index.html")}) {
    if (auto body = bundle.get(key)) {
      AssetResponse response{200,
                             std::string(content_type_for(key)),
                             {{"Access-Control-Allow-Origin", std::string(kShellOrigin)}},
                             std::move(*body)};
      if (response.content_type.starts_with("text/html")) {
        response.headers.emplace_back("Content-Security-Policy",
                                      site::page_policy(response.body, connect_origins, "'self'"));
      }
      return response;
    }
  }
  return {404, "text/plain", {}, "index.html is missing from the bundle\n"};
}

}  // namespace tapro::bundle
