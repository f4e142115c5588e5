/*
 * Matches requests to handlers by comparing path segments one by one. add() splits a pattern with
 * the same split_path() that dispatch() uses on the request path, so both follow the same slash
 * rules. dispatch() tries routes in the order added and gathers the methods of those that match by
 * path alone, which decides between 404 and 405.
 */
#include "http/router.h"

#include "http/json.h"

namespace tapro {
namespace {

constexpr std::string_view kApiPrefix = "/api";

// Empty segments are dropped, so "/tabs/" and "//tabs" both equal "/tabs", and "/" gives no
// segments.
std::vector<std::string> split_path(std::string_view path) {
  std::vector<std::string> segments;
  while (!path.empty()) {
    if (path.front() == '/') {
      path.remove_prefix(1);
      continue;
    }
    const auto slash = path.find('/');
    segments.emplace_back(path.substr(0, slash));
    path.remove_prefix(slash == std::string_view::npos ? path.size() : slash);
  }
  return segments;
}

std::string_view without_api_prefix(std::string_view path) {
  if (path == kApiPrefix) return "/";
  // The equality test above ensures a character follows the prefix here. It must be a slash, so
  // "/apiary" stays whole.
  if (path.starts_with(kApiPrefix) && path[kApiPrefix.size()] == '/') {
    path.remove_prefix(kApiPrefix.size());
  }
  return path;
}

// Captures are stored as sent, percent escapes included. A failed match can leave some behind, so
// dispatch() starts each route with an empty map.
bool match(const std::vector<std::string>& pattern, const std::vector<std::string>& path,
           PathParams& params) {
  if (pattern.size() != path.size()) return false;
  for (std::size_t index = 0; index < pattern.size(); ++index) {
    if (pattern[index].starts_with(':')) {
      params[pattern[index].substr(1)] = path[index];
    } else if (pattern[index] != path[index]) {
      return false;
    }
  }
  return true;
}

}  // namespace

void Router::add(http::verb method, std::string_view pattern, RouteHandler handler) {
  routes_.push_back({method, split_path(pattern), std::move(handler)});
}

asio::awaitable<Reply> Router::dispatch(const Request& request) const {
  const std::string_view path = without_api_prefix(target_path(request.target()));
  const auto segments = split_path(path);
  std::string allowed;
  for (const Route& route : routes_) {
    PathParams params;
    if (!match(route.segments, segments, params)) continue;
    // The first match wins, so "/tabs/open" must be added before "/tabs/:id". Awaiting the handler
    // here keeps `params` alive while it runs.
    if (route.method == request.method()) co_return co_await route.handler(request, params);
    allowed += (allowed.empty() ? "" : ", ") + std::string(http::to_string(route.method));
  }
  if (allowed.empty()) {
    co_return json_error(http::status::not_found, "No such endpoint: " + std::string(path));
  }
  Response response = json_error(http::status::method_not_allowed,
                                 std::string(request.method_string()) + " is not supported on " +
                                     std::string(path) + "; use " + allowed);
  response.set(http::field::allow, allowed);
  co_return response;
}

std::vector<std::string> Router::routes() const {
  std::vector<std::string> names;
  for (const Route& route : routes_) {
    std::string name(http::to_string(route.method));
    name += ' ';
    for (const std::string& segment : route.segments) name += "/" + segment;
    // The root pattern has no segments and would otherwise be listed without a path.
    if (route.segments.empty()) name += '/';
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace tapro
