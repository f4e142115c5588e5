/*
 * Checks the type given to a path by its extension, and that paths without a known one fall back
 * to text/plain.
 */
#include "content_type.h"

#include <gtest/gtest.h>

namespace tapro::site {
namespace {

TEST(ContentType, FollowsTheExtensionTable) {
  // Only the last extension of the last path part counts: the dot in "/v1.2/README" belongs to a
  // folder, and "/archive.tar.gz" is judged by ".gz".
  const std::vector<std::pair<std::string, std::string>> cases{
      {"/index.html", "text/html"},
      {"/app/app.js", "text/javascript"},
      {"/app/module.mjs", "text/javascript"},
      {"/app/app.css", "text/css"},
      {"/manifest.json", "application/json"},
      {"/icons/icon-32.png", "image/png"},
      {"/screenshots/pos.jpg", "image/jpeg"},
      {"/icon.svg", "image/svg+xml"},
      {"/downloads/Tapro_2.4.7_aarch64.dmg", "application/x-apple-diskimage"},
      {"/favicon.ico", "text/plain"},
      {"/README", "text/plain"},
      {"/v1.2/README", "text/plain"},
      {"/archive.tar.gz", "text/plain"},
      {"/.htaccess", "text/plain"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(content_type_for(path), type) << path;
}

}  // namespace
}  // namespace tapro::site
