/*
 * Checks the mapping from a path to its content type through two tables: extensions that are
 * known, and names whose extension is missing, unknown or misleading. Every case is a plain call
 * on a string, so no file has to exist.
 */
#include "http/content_type.h"

#include <gtest/gtest.h>

namespace tapro {
namespace {

TEST(ContentType, FollowsTheExtensionTable) {
  // The download names contain version numbers, so their earlier dots must not be taken for the
  // start of the extension; likewise app.js.map counts as map and not as js.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"/index.html", "text/html; charset=utf-8"},
      {"/notes.txt", "text/plain; charset=utf-8"},
      {"/app/app.css", "text/css; charset=utf-8"},
      {"/app/app.js", "text/javascript; charset=utf-8"},
      {"/app/module.mjs", "text/javascript; charset=utf-8"},
      {"/routes.json", "application/json"},
      {"/app/app.js.map", "application/json"},
      {"/manifest.webmanifest", "application/manifest+json"},
      {"/app/scanner.wasm", "application/wasm"},
      {"/icons/icon-32.png", "image/png"},
      {"/screenshots/pos.jpg", "image/jpeg"},
      {"/icon.svg", "image/svg+xml"},
      {"/favicon.ico", "image/vnd.microsoft.icon"},
      {"/icons/Tapro.icns", "image/icns"},
      {"/app/inter-latin-400-normal.woff", "font/woff"},
      {"/app/inter-latin-400-normal.woff2", "font/woff2"},
      {"/downloads/Tapro_2.4.7_aarch64.dmg", "application/x-apple-diskimage"},
      {"/downloads/tapro_2.4.7_amd64.deb", "application/vnd.debian.binary-package"},
      {"/downloads/Tapro_2.4.7_x64.exe", "application/vnd.microsoft.portable-executable"},
      {"/downloads/Tapro_2.4.7.apk", "application/vnd.android.package-archive"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(content_type_for(path), type) << path;
}

TEST(ContentType, LooksOnlyAtTheLastExtensionOfTheFileName) {
  // Anything unrecognised falls back to application/octet-stream. A dot in a directory name does
  // not count, nor does a leading dot as in .htaccess; a trailing dot leaves an empty extension,
  // and upper case does not match.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"index.html", "text/html; charset=utf-8"},
      {"/archive.html.gz", "application/octet-stream"},
      {"/v1.2/README", "application/octet-stream"},
      {"/pages.html/README", "application/octet-stream"},
      {"/.htaccess", "application/octet-stream"},
      {"/INDEX.HTML", "application/octet-stream"},
      {"/image.png.", "application/octet-stream"},
      {"/html", "application/octet-stream"},
      {"/", "application/octet-stream"},
      {"", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(content_type_for(path), type) << path;
}

}  // namespace
}  // namespace tapro
