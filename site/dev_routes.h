// The development server's route table: short addresses of the site's pages.
#pragma once

#include <string_view>

namespace tapro::site {

// The page file ("/landing.html", ...) a route names, or `path` itself when
// it is no route.
std::string_view dev_route_page(std::string_view path);

}  // namespace tapro::site
