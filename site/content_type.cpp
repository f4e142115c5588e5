/*
 * Finds a file's type by exact match of its last extension, so .PNG in capitals falls back to
 * plain text.
 */
#include "content_type.h"

#include <array>
#include <utility>

namespace tapro::site {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kContentTypes{{
    {".html", "text/html"},
    {".js", "text/javascript"},
    {".mjs", "text/javascript"},
    {".css", "text/css"},
    {".json", "application/json"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".svg", "image/svg+xml"},
    {".dmg", "application/x-apple-diskimage"},
}};

}  // namespace

std::string_view content_type_for(std::string_view path) {
  // Without a slash, npos + 1 wraps to 0 and the whole path is kept. Dropping folders first means
  // /v1.2/readme has no extension.
  const auto name = path.substr(path.find_last_of('/') + 1);
  const auto dot = name.find_last_of('.');
  if (dot != std::string_view::npos) {
    const auto extension = name.substr(dot);
    for (const auto& [known, type] : kContentTypes) {
      if (known == extension) return type;
    }
  }
  return "text/plain";
}

}  // namespace tapro::site
