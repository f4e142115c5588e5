#include "bundle/serve_request.h"

#include <gtest/gtest.h>

#include "bundle/fixture_bundle.h"
#include "http/content_type.h"

namespace tapro::bundle {
namespace {

struct Case {
  std::string address;
  std::string served_key;  // the fixture file whose bytes and type must come back
};

TEST(ServeRequest, FollowsTheServingRule) {
  const AssetBundle bundle(fixture_bundle_table());
  const std::vector<Case> cases{
      {"tapro://localhost/", "/index.html"},
      {"tapro://localhost", "/index.html"},
      {"tapro://localhost/index.html", "/index.html"},
      {"tapro://localhost/admin", "/admin.html"},
      {"tapro://localhost/admin/", "/admin.html"},
      {"tapro://localhost/terms", "/terms.html"},
      {"tapro://localhost/docs", "/docs/index.html"},
      {"tapro://localhost/app", "/index.html"},
      {"tapro://localhost/login", "/index.html"},
      {"tapro://localhost/icons/", "/index.html"},
      {"tapro://localhost/ADMIN", "/index.html"},
      {"tapro://localhost/../admin.html", "/index.html"},
      {"tapro://localhost/screenshots/open_tabs.png", "/screenshots/open_tabs.png"},
      {"tapro://localhost/screenshots/open%5Ftabs.png", "/screenshots/open_tabs.png"},
      {"tapro://localhost/screenshots/open%5ftabs.png", "/screenshots/open_tabs.png"},
      {"tapro://localhost/%2E%68idden%20notes.txt", "/.hidden notes.txt"},
      {"tapro://localhost/admin%", "/index.html"},
      {"tapro://localhost/admin%zz", "/index.html"},
      {"tapro://localhost/%FF%FE", "/index.html"},
      {"tapro://localhost/admin?x=1", "/admin.html"},
      {"tapro://localhost/admin#top", "/admin.html"},
      {"tapro://localhost/terms.html?a=/admin#b?c", "/terms.html"},
      {"tapro://localhost/?page=admin", "/index.html"},
      {"tapro://localhost/icon.svg", "/icon.svg"},
      {"tapro://localhost/icons/icon.svg", "/icon.svg"},
      {"tapro://localhost/favicon.ico", "/favicon.ico"},
      {"tapro://localhost/icons/Tapro.ico", "/favicon.ico"},
      {"tapro://localhost/routes.json", "/routes.json"},
      {"tapro://localhost/api/download.js", "/api/download.js"},
      {"tapro://localhost/empty.txt", "/empty.txt"},
      {"/admin", "/admin.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    const AssetResponse response = serve_request(bundle, c.address);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, bundle.get(c.served_key).value());
    EXPECT_EQ(response.content_type, content_type_for(c.served_key));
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
