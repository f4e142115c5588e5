// Maps a method and a path to a handler. Patterns are literal segments and
// ":name" segments that capture one path segment. Every route answers at its
// own path and under the prefix /api.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "http/message.h"

namespace tapro {

using PathParams = std::map<std::string, std::string, std::less<>>;
using RouteHandler = std::function<asio::awaitable<Reply>(const Request&, const PathParams&)>;

class Router {
 public:
  void add(http::verb method, std::string_view pattern, RouteHandler handler);

  // The route's answer; a JSON 404 for an unknown path and a JSON 405 (with
  // Allow) for a known path asked with another method.
  asio::awaitable<Reply> dispatch(const Request& request) const;

  // Every route as "METHOD /pattern" ("GET /tabs/:id/orders"), in the order added.
  std::vector<std::string> routes() const;

 private:
  struct Route {
    http::verb method;
    std::vector<std::string> segments;
    RouteHandler handler;
  };
  std::vector<Route> routes_;
};

}  // namespace tapro
