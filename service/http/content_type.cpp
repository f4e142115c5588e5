#include "http/content_type.h"

#include <array>
#include <utility>

namespace tapro {
namespace {

// Pages, the web client's build output, icons, screenshots and downloads. The
// web view ignores a style sheet, script or font served with another type, and
// text carries its charset so that no browser has to guess it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kContentTypes{{
    {".html", "text/html; charset=utf-8"},
    {".txt", "text/plain; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".json", "application/json"},
    {".map", "application/json"},
    {".webmanifest", "application/manifest+json"},
    {".wasm", "application/wasm"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".svg", "image/svg+xml"},
    {".ico", "image/vnd.microsoft.icon"},
    {".icns", "image/icns"},
    {".woff", "font/woff"},
    {".woff2", "font/woff2"},
    {".dmg", "application/x-apple-diskimage"},
    {".deb", "application/vnd.debian.binary-package"},
    {".exe", "application/vnd.microsoft.portable-executable"},
    {".apk", "application/vnd.android.package-archive"},
}};

}  // namespace

std::string_view content_type_for(std::string_view path) {
  const auto name = path.substr(path.find_last_of('/') + 1);
  if (const auto dot = name.find_last_of('.'); dot != std::string_view::npos) {
    for (const auto& [extension, type] : kContentTypes) {
      if (extension == name.substr(dot)) return type;
    }
  }
  return "application/octet-stream";
}

}  // namespace tapro
