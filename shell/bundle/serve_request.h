// Answers a request of the web view under the shell's scheme from the bundle.
// Every path yields a page: a path that names no file gets index.html.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bundle/asset_bundle.h"

namespace tapro::bundle {

// The origin of every page the shell serves; the only origin its answers allow.
inline constexpr std::string_view kShellOrigin = "tapro://localhost";

struct AssetResponse {
  int status;
  std::string content_type;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

// For the request path's name, tries the name, name + ".html",
// name + "/index.html", then index.html, and answers with the first that
// exists and decompresses. 404 only when the bundle lacks a good index.html.
// A page carries its Content-Security-Policy, which lets it call
// `connect_origins` besides its own and be framed only by the shell's pages.
AssetResponse serve_request(const AssetBundle& bundle, std::string_view address,
                            const std::vector<std::string>& connect_origins = {});

}  // namespace tapro::bundle
