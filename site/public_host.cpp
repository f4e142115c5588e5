#include "public_host.h"

#include <array>

#include "dev_routes.h"
#include "dev_server.h"
#include "download_endpoint.h"

namespace tapro::site {
namespace {

constexpr std::array<std::string_view, 4> kPublishedFolders{"/icons/", "/screenshots/",
                                                            "/downloads/", "/app/"};

// Source maps are for development: the public host keeps them to itself.
bool is_published(std::string_view path) {
  if (path.ends_with(".map")) return false;
  // The site's settings, which the pages read (contact details, downloads).
  if (path == "/favicon.ico" || path == "/site-config.json") return true;
  for (std::string_view folder : kPublishedFolders) {
    if (path.starts_with(folder)) return true;
  }
  return false;
}

Response not_found() { return text_response(http::status::not_found, "404 Not Found"); }

}  // namespace

Reply serve_public_request(const WebFolder& folder, const Request& request) {
  const std::string_view path = target_path(request.target());
  if (path == "/api/download") return download_reply(folder, request.target());
  const std::string_view page = dev_route_page(path);
  if (page == path && !is_published(path)) return not_found();
  if (auto answer = file_response(folder.read(page), page)) return std::move(*answer);
  return not_found();
}

}  // namespace tapro::site
