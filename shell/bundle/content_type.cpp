#include "bundle/content_type.h"

#include <array>
#include <utility>

namespace tapro::bundle {
namespace {

// The pages' own kinds, then what the web client's build output needs: a
// style sheet with another type is ignored by the web view, and so are fonts.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kContentTypes{{
    {".html", "text/html"},
    {".json", "application/json"},
    {".txt", "text/plain"},
    {".png", "image/png"},
    {".svg", "image/svg+xml"},
    {".ico", "image/vnd.microsoft.icon"},
    {".js", "text/javascript"},
    {".mjs", "text/javascript"},
    {".css", "text/css"},
    {".map", "application/json"},
    {".woff", "font/woff"},
    {".woff2", "font/woff2"},
    {".icns", "image/icns"},
    {".dmg", "application/x-apple-diskimage"},
}};

}  // namespace

std::string_view content_type_for(std::string_view key) {
  const auto name = key.substr(key.find_last_of('/') + 1);
  if (const auto dot = name.find_last_of('.'); dot != std::string_view::npos) {
    for (const auto& [extension, type] : kContentTypes) {
      if (extension == name.substr(dot)) return type;
    }
  }
  return "application/octet-stream";
}

}  // namespace tapro::bundle
