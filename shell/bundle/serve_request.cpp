#include "bundle/serve_request.h"

#include "bundle/request_path.h"
#include "http/content_type.h"

namespace tapro::bundle {

AssetResponse serve_request(const AssetBundle& bundle, std::string_view address) {
  const std::string path = request_path(address);
  const std::string name = path.empty() ? "/index.html" : path.starts_with('/') ? path : "/" + path;
  for (const std::string& key :
       {name, name + ".html", name + "/index.html", std::string("/index.html")}) {
    if (auto body = bundle.get(key)) {
      return {200,
              std::string(content_type_for(key)),
              {{"Access-Control-Allow-Origin", std::string(kShellOrigin)}},
              std::move(*body)};
    }
  }
  return {404, "text/plain", {}, "index.html is missing from the bundle\n"};
}

}  // namespace tapro::bundle
