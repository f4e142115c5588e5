// The site server's security headers and methods, on both the development
// server and the public host.
#include "security_headers.h"

#include <gtest/gtest.h>

#include "page_policy.h"
#include "site_handler.h"
#include "web_folder_fixture.h"

namespace tapro::site {
namespace {

// Both servers get this list, and the first test expects its one entry spelled out in connect-src,
// so change the two together.
const std::vector<std::string> kServiceOrigins{"http://localhost:3000"};

// The base constructor starts the first server at once with the flag false, and that is the one
// port() names. The handlers capture nothing because the origins live at namespace scope.
class SiteHeaders : public WebFolderFixture {
 protected:
  SiteHeaders()
      : WebFolderFixture([](const WebFolder& folder, const Request& request) {
          return serve_site_request(folder, request, {false, kServiceOrigins});
        }) {}

  // Starts one more server over the same folder with each call. port() keeps naming the first
  // server, so a test has to hold on to the number returned here.
  unsigned short public_port() {
    return serve([](const WebFolder& folder, const Request& request) {
      return serve_site_request(folder, request, {true, kServiceOrigins});
    });
  }
};

// The page is rewritten after the first server has started, so its new scripts can only appear in
// the policy if the file is read when the request comes.
TEST_F(SiteHeaders, PagesMayRunOnlyTheirOwnFilesAndTheInlineScriptsTheyHold) {
  // The hashes browsers compute for these two inline scripts.
  write_file(root() / "landing.html",
             "<html><script src=\"app/app.js\"></script><script>alert(1)</script>"
             "<script type=\"module\">go()</script></html>");
  const unsigned short public_host = public_port();
  for (const unsigned short port : {this->port(), public_host}) {
    const Response page = testing::send_request(port, http::verb::get, "/");
    ASSERT_EQ(page.result(), http::status::ok);
    const std::string policy(page["Content-Security-Policy"]);
    // One unbroken match also fixes the order: the two keywords, then the hashes in page order.
    // The script loaded by src adds no hash, since 'self' covers it. A hash covers the exact text
    // between the tags, so even one added space in alert(1) or go() needs a new value.
    EXPECT_NE(policy.find("script-src 'self' 'wasm-unsafe-eval' "
                          "'sha256-bhHHL3z2vDgxUt0W3dWQOrprscmda2Y5pLsLg4GF+pI=' "
                          "'sha256-5KYv+PUboo5h+0+YAtGRPbwv5d/QxzHslP4YGnUaxRw='"),
              std::string::npos)
        << policy;
    // Cuts out the script-src directive alone, so that unsafe-inline in another directive does not
    // fail the test. If no semicolon follows, the length is still huge and substr takes the rest.
    const auto script_start = policy.find("script-src");
    const std::string scripts =
        policy.substr(script_start, policy.find(';', script_start) - script_start);
    EXPECT_EQ(scripts.find("unsafe-inline"), std::string::npos)
        << "no script may run inline unless hashed";
    // The closing semicolon is part of the match, so no further origin may follow the configured
    // one.
    EXPECT_NE(policy.find("connect-src 'self' http://localhost:3000;"), std::string::npos);
    EXPECT_NE(policy.find("frame-ancestors 'none'"), std::string::npos);
    EXPECT_EQ(page["X-Frame-Options"], "DENY");
    EXPECT_EQ(page["X-Content-Type-Options"], "nosniff");

    const Response script = testing::send_request(port, http::verb::get, "/app/app.js");
    EXPECT_EQ(script["X-Content-Type-Options"], "nosniff");
    // Compared for equality, because a file that is not a page carries this single directive and
    // none of the script rules.
    EXPECT_EQ(script["Content-Security-Policy"], "frame-ancestors 'none'");
  }
}

TEST_F(SiteHeaders, OnlyGetAndHeadAreAnswered) {
  const unsigned short public_host = public_port();
  for (const unsigned short port : {this->port(), public_host}) {
    for (const http::verb method :
         {http::verb::post, http::verb::put, http::verb::delete_, http::verb::options}) {
      // A GET of /index.html gives 404 from the program run with --public, yet 405 is expected
      // from both servers here, so the method has to be judged before the path.
      const Response refused = testing::send_request(port, method, "/index.html", {}, "x");
      EXPECT_EQ(refused.result(), http::status::method_not_allowed) << method;
      EXPECT_EQ(refused[http::field::allow], "GET, HEAD");
      EXPECT_EQ(refused.body(), "405 Method Not Allowed");
    }
    // The fixture also holds a folder named app, which WebFolder reports as a read error, so
    // success depends on /app being mapped to a page first.
    EXPECT_EQ(testing::send_request(port, http::verb::head, "/app").result(), http::status::ok);
  }
}

TEST_F(SiteHeaders, PagesMayCallTheServiceTheSiteSettingsName) {
  write_file(root() / "site-config.json", R"({"serviceUrl": "https://api.bar.example/v1"})");
  // The setting is cut down to its origin, losing /v1, and goes after the origins passed in.
  EXPECT_EQ(connect_origins_for(WebFolder(root()), kServiceOrigins),
            (std::vector<std::string>{"http://localhost:3000", "https://api.bar.example"}));
  // An origin already in the list is not added a second time.
  write_file(root() / "site-config.json", R"({"serviceUrl": "http://localhost:3000"})");
  EXPECT_EQ(connect_origins_for(WebFolder(root()), kServiceOrigins), kServiceOrigins);
}

TEST(SiteOrigins, AreTheSchemeAndAuthorityOfWebAddressesOnly) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"http://127.0.0.1:3000", "http://127.0.0.1:3000"},
      {"https://api.bar.example/v1?x=1", "https://api.bar.example"},
      {"https://api.bar.example#top", "https://api.bar.example"},
      {"HTTPS://Api.Bar.Example:8443/", "https://api.bar.example:8443"},
      {"ftp://files.example", ""},
      {"javascript:alert(1)", ""},
      {"https://x.example; script-src *", ""},
      {"https://", ""},
      {"", ""},
  };
  for (const auto& [url, origin] : cases) EXPECT_EQ(web_origin_of(url), origin) << url;
}

}  // namespace
}  // namespace tapro::site
