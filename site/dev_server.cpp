/*
 * Answers a development request from the web folder: the path goes through the route table, then
 * the file is read. A missing file gets /index.html with status 200, and a 404 follows only when
 * that cannot be read either.
 */
#include "dev_server.h"

#include "dev_routes.h"
#include "http/content_type.h"

namespace tapro::site {

Response text_response(http::status status, std::string_view text) {
  return make_response(status, "text/plain", std::string(text));
}

std::optional<Response> file_response(WebFolder::File file, std::string_view path) {
  switch (file.outcome) {
    case WebFolder::Outcome::found:
      return make_response(http::status::ok, content_type_for(path), std::move(file.contents));
    case WebFolder::Outcome::read_error:
      return text_response(http::status::internal_server_error, "Server Error");
    case WebFolder::Outcome::missing:
      break;
  }
  // Empty means missing, and only then does the caller fall back to the index; a read error has
  // already become a 500.
  return std::nullopt;
}

Response serve_dev_request(const WebFolder& folder, const Request& request) {
  const std::string_view path = dev_route_page(target_path(request.target()));
  if (auto answer = file_response(folder.read(path), path)) return std::move(*answer);
  auto index = folder.read("/index.html");
  if (index.outcome != WebFolder::Outcome::found) {
    return text_response(http::status::not_found, "404 Not Found");
  }
  return make_response(http::status::ok, content_type_for("/index.html"),
                       std::move(index.contents));
}

}  // namespace tapro::site
