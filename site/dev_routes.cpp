/*
 * Maps short addresses to page files by exact match, so /app becomes /index.html while /app/
 * passes through.
 */
#include "dev_routes.h"

#include <array>
#include <utility>

namespace tapro::site {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kRoutes{{
    {"/", "/landing.html"},
    {"/app", "/index.html"},
    {"/login", "/index.html"},
    {"/admin", "/admin.html"},
    {"/privacy", "/privacy.html"},
    {"/terms", "/terms.html"},
    {"/support", "/support.html"},
    {"/contact", "/contact.html"},
}};

}  // namespace

std::string_view dev_route_page(std::string_view path) {
  for (const auto& [route, page] : kRoutes) {
    if (route == path) return page;
  }
  // This views the caller's text, so it lasts only as long as that does.
  return path;
}

}  // namespace tapro::site
