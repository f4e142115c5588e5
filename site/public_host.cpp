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
  const std::string_view target = target_path(request.target());
  if (target == "/api/download") return download_reply(folder, request.target());
  // Decided on the path as the folder reads it, so that no other spelling of
  // a name (escapes, "//", "./", a trailing slash) is let through where the
  // plain one is not.
  const auto path = normal_path(target);
  if (!path) return not_found();
  const std::string_view page = dev_route_page(*path);
  if (page == *path && !is_published(*path)) return not_found();
  // The folder decodes what it is given, so it gets the target as it came.
  const WebFolder::File file = folder.read(page == *path ? target : page);
  if (auto answer = file_response(std::move(file), page)) return std::move(*answer);
  return not_found();
}

}  // namespace tapro::site
