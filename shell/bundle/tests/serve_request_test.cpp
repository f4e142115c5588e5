/*
 * Checks which bundled file answers an address, and with which headers. A table of addresses
 * covers the order of candidates, the trimming and decoding of the path, and the fallback to the
 * index page; each answer is compared with the bytes and type of the expected key. Two further
 * tests cover the origins added to a page's policy and the one case that gives a 404.
 */
#include "bundle/serve_request.h"

#include <gtest/gtest.h>

#include "bundle/fixture_bundle.h"
#include "http/content_type.h"
#include "page_policy.h"

namespace tapro::bundle {
namespace {

// When several keys hold identical bytes, either can stand here: "/icons/icon.svg" is checked
// against "/icon.svg".
struct Case {
  std::string address;
  std::string served_key;  // the fixture file whose bytes and type must come back
};

TEST(ServeRequest, FollowsTheServingRule) {
  const AssetBundle bundle(fixture_bundle_table());
  // Paths are matched literally: "/ADMIN" differs in case and "/../admin.html" is not resolved, so
  // both get the index page. "/icons/" loses its slash, and neither "/icons", "/icons.html" nor
  // "/icons/index.html" exists. "admin%" and "admin%zz" keep their malformed escapes, and "%FF%FE"
  // becomes replacement characters, so none of these names a file. In "/terms.html?a=/admin#b?c"
  // the cut falls at the first '?'. The last case has no scheme and is taken as a path already.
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
    decltype(response.headers) headers{{"Access-Control-Allow-Origin", "tapro://localhost"}};
    // The expected policy is computed from the body received, which was compared with the fixture
    // file above. Comparing whole header lists also catches extra headers and a changed order.
    if (c.served_key.ends_with(".html")) {
      headers.emplace_back("Content-Security-Policy",
                           site::page_policy(response.body, {}, "'self'"));
    }
    EXPECT_EQ(response.headers, headers);
  }
}

// A page may call the service origins the shell was given; other answers
// carry no policy.
TEST(ServeRequest, PagesMayCallTheServiceTheyAreGiven) {
  const AssetBundle bundle(fixture_bundle_table());
  const std::vector<std::string> origins{"http://127.0.0.1:41234"};
  const AssetResponse page = serve_request(bundle, "tapro://localhost/", origins);
  ASSERT_EQ(page.headers.size(), 2u);
  EXPECT_EQ(page.headers[1].first, "Content-Security-Policy");
  // The closing semicolon ends the directive, so the match fails if another origin follows the
  // given one.
  EXPECT_NE(page.headers[1].second.find("connect-src 'self' http://127.0.0.1:41234;"),
            std::string::npos)
      << page.headers[1].second;
  // An image gets only the origin header, even when service origins are passed.
  EXPECT_EQ(serve_request(bundle, "tapro://localhost/icon.svg", origins).headers.size(), 1u);
}

TEST(ServeRequest, AnswersNotFoundOnlyWithoutAnIndexPage) {
  // With no entries, even the last candidate, index.html, is missing. The lookup must also cope
  // with a table of size zero, where a hash cannot be reduced to a slot.
  const BundleTable empty{{}, {}, nullptr, {}};
  EXPECT_EQ(serve_request(AssetBundle(empty), "tapro://localhost/").status, 404);
}

}  // namespace
}  // namespace tapro::bundle
