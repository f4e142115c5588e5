#include "bundle/serve_request.h"

#include <gtest/gtest.h>

#include "bundle/fixture_bundle.h"

namespace tapro::bundle {
namespace {

struct Case {
  std::string address;
  std::string served_key;  // the fixture file whose bytes must come back
  std::string content_type;
};

TEST(ServeRequest, FollowsTheServingRule) {
  const AssetBundle bundle(fixture_bundle_table());
  const std::vector<Case> cases{
      {"tapro://localhost/", "/index.html", "text/html"},
      {"tapro://localhost", "/index.html", "text/html"},
      {"tapro://localhost/index.html", "/index.html", "text/html"},
      {"tapro://localhost/admin", "/admin.html", "text/html"},
      {"tapro://localhost/admin/", "/admin.html", "text/html"},
      {"tapro://localhost/terms", "/terms.html", "text/html"},
      {"tapro://localhost/docs", "/docs/index.html", "text/html"},
      {"tapro://localhost/app", "/index.html", "text/html"},
      {"tapro://localhost/login", "/index.html", "text/html"},
      {"tapro://localhost/icons/", "/index.html", "text/html"},
      {"tapro://localhost/ADMIN", "/index.html", "text/html"},
      {"tapro://localhost/../admin.html", "/index.html", "text/html"},
      {"tapro://localhost/screenshots/open_tabs.png", "/screenshots/open_tabs.png", "image/png"},
      {"tapro://localhost/screenshots/open%5Ftabs.png", "/screenshots/open_tabs.png", "image/png"},
      {"tapro://localhost/screenshots/open%5ftabs.png", "/screenshots/open_tabs.png", "image/png"},
      {"tapro://localhost/%2E%68idden%20notes.txt", "/.hidden notes.txt", "text/plain"},
      {"tapro://localhost/admin%", "/index.html", "text/html"},
      {"tapro://localhost/admin%zz", "/index.html", "text/html"},
      {"tapro://localhost/%FF%FE", "/index.html", "text/html"},
      {"tapro://localhost/admin?x=1", "/admin.html", "text/html"},
      {"tapro://localhost/admin#top", "/admin.html", "text/html"},
      {"tapro://localhost/terms.html?a=/admin#b?c", "/terms.html", "text/html"},
      {"tapro://localhost/?page=admin", "/index.html", "text/html"},
      {"tapro://localhost/icon.svg", "/icon.svg", "image/svg+xml"},
      {"tapro://localhost/icons/icon.svg", "/icon.svg", "image/svg+xml"},
      {"tapro://localhost/favicon.ico", "/favicon.ico", "image/vnd.microsoft.icon"},
      {"tapro://localhost/icons/Tapro.ico", "/favicon.ico", "image/vnd.microsoft.icon"},
      {"tapro://localhost/routes.json", "/routes.json", "application/json"},
      {"tapro://localhost/api/download.js", "/api/download.js", "text/javascript"},
      {"tapro://localhost/empty.txt", "/empty.txt", "text/plain"},
      {"/admin", "/admin.html", "text/html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    const AssetResponse response = serve_request(bundle, c.address);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, bundle.get(c.served_key).value());
    EXPECT_EQ(response.content_type, c.content_type);
    const decltype(response.headers) only_cors{
        {"Access-Control-Allow-Origin", "tapro://localhost"}};
    EXPECT_EQ(response.headers, only_cors);
  }
}

TEST(ServeRequest, AnswersNotFoundOnlyWithoutAnIndexPage) {
  const BundleTable empty{{}, {}, nullptr, {}};
  EXPECT_EQ(serve_request(AssetBundle(empty), "tapro://localhost/").status, 404);
}

}  // namespace
}  // namespace tapro::bundle
