/*
 * Runs the development server over the fixture's web folder and checks its answers through real
 * requests. Most cases turn on one distinction: a path that names no file falls back to index.html
 * with status 200, while something that exists but cannot be read gives 500. Paths that try to
 * leave the folder must look just like missing ones.
 */
#include "dev_server.h"

#include <gtest/gtest.h>

#include "http/content_type.h"
#include "web_folder_fixture.h"

namespace tapro::site {
namespace {

namespace fs = std::filesystem;
using testing::send_raw;
using testing::send_request;

class DevServer : public WebFolderFixture {
 protected:
  // The lambda turns the plain Response of serve_dev_request into the Reply that the fixture's
  // handler returns.
  DevServer()
      : WebFolderFixture([](const WebFolder& folder, const Request& request) -> Reply {
          return serve_dev_request(folder, request);
        }) {}
};

// One row of the route table: what is asked for, which file answers, and the text it holds.
struct Expected {
  std::string target;
  std::string served;  // the file whose type must come back
  std::string body;
};

// Covers the three steps of an answer in turn: named routes, files under their own path, and the
// fallback page.
TEST_F(DevServer, RoutesFilesAndFallback) {
  const std::vector<Expected> cases{
      {"/", "/landing.html", "page:landing"},
      {"/app", "/index.html", "page:index"},
      {"/login", "/index.html", "page:index"},
      {"/admin", "/admin.html", "page:admin"},
      {"/privacy", "/privacy.html", "page:privacy"},
      {"/terms", "/terms.html", "page:terms"},
      {"/support", "/support.html", "page:support"},
      {"/contact?from=mail", "/contact.html", "page:contact"},
      {"/landing.html", "/landing.html", "page:landing"},
      {"/app/app.js?v=3", "/app/app.js", "console.log(1)"},
      {"/app/app.css", "/app/app.css", "body{}"},
      {"/app/app.js.map", "/app/app.js.map", "{}"},
      {"/icons/icon-32.png", "/icons/icon-32.png", "\x89PNG"},
      {"/screenshots/pos.jpg", "/screenshots/pos.jpg", "jpeg"},
      {"/downloads/Tapro_2.4.7_aarch64.dmg", "/downloads/Tapro_2.4.7_aarch64.dmg", "dmg"},
      {"/favicon.ico", "/favicon.ico", "ico"},
      {"/README", "/README", "readme"},
      {"/a%20b.html", "/a b.html", "spaced"},
      {"//app/./app.css", "/app/app.css", "body{}"},
      // Paths that name no file get the POS page, as a single-page app needs.
      {"/api/download?file=x", "/index.html", "page:index"},
      {"/tabs/42", "/index.html", "page:index"},
      {"/app/missing.js", "/index.html", "page:index"},
      {"/index.html/more", "/index.html", "page:index"},
      {"/%zz", "/index.html", "page:index"},
  };
  for (const auto& [target, served, body] : cases) {
    const Response response = get(target);
    EXPECT_EQ(response.result(), http::status::ok) << target;
    // The expected type comes from the file served, not from the target: "/app/missing.js" must
    // come back as HTML, since index.html answers it.
    EXPECT_EQ(response[http::field::content_type], content_type_for(served)) << target;
    EXPECT_EQ(response.body(), body) << target;
  }
}

// A folder exists, so it does not count as missing and gets no fallback page. The trailing slash
// makes no difference.
TEST_F(DevServer, FoldersCannotBeReadAsFiles) {
  for (const char* target : {"/downloads", "/icons/"}) {
    const Response response = get(target);
    EXPECT_EQ(response.result(), http::status::internal_server_error) << target;
    EXPECT_EQ(response[http::field::content_type], "text/plain") << target;
    EXPECT_EQ(response.body(), "Server Error") << target;
  }
}

// The fallback page is the proof here: each target must count as a missing file, with no sign that
// anything lies behind it. The cases cover "..", plain and escaped, backslashes, zero bytes and
// names that start with a dot.
TEST_F(DevServer, NoPathLeadsOutOfTheFolder) {
  // Far longer than the 255 bytes common file systems allow for a name, so the system's own error
  // must also end as a missing file and not as a 500.
  const std::string long_path = "/" + std::string(3000, 'a');
  for (const std::string& target : std::vector<std::string>{
           "/../secret.txt", "/app/../../secret.txt", "/%2e%2e/secret.txt", "/%2E%2E%2Fsecret.txt",
           "/app/..%2f..%2fsecret.txt", "/..\\secret.txt", "/leak.txt", "/secret.txt%00.html",
           "/index.html%00", "/.env", "/app/.git/config", "/%2eenv", long_path}) {
    const Response response = get(target);
    EXPECT_EQ(response.result(), http::status::ok) << target;
    EXPECT_EQ(response.body(), "page:index") << target;
  }
}

TEST_F(DevServer, AbsoluteAndOddTargetsNeverReachTheFileSystemRoot) {
  for (const char* target : {"http://localhost/etc/passwd", "/etc/passwd", "//etc/passwd"}) {
    const Response response = get(target);
    // Any page of the site will do; what matters is that the body comes from the web folder.
    EXPECT_NE(response.body().find("page:"), std::string::npos) << target;
  }
}

TEST_F(DevServer, HeadAnnouncesTheLengthWithoutTheBody) {
  const Response response = send_request(port(), http::verb::head, "/app/app.js");
  EXPECT_EQ(response.result(), http::status::ok);
  // The 14 characters of "console.log(1)", the body that the same GET returns.
  EXPECT_EQ(response[http::field::content_length], "14");
  EXPECT_TRUE(response.body().empty());
}

// Without index.html the fallback has nothing to serve, so unknown paths and the routes that lead
// to it give 404. The landing page has its own file and still answers.
TEST_F(DevServer, MissingIndexGivesNotFound) {
  fs::remove(temp_.path() / "www" / "index.html");
  const Response response = get("/nothing-here");
  EXPECT_EQ(response.result(), http::status::not_found);
  EXPECT_EQ(response[http::field::content_type], "text/plain");
  EXPECT_EQ(response.body(), "404 Not Found");
  EXPECT_EQ(get("/app").body(), "404 Not Found");
  EXPECT_EQ(get("/").body(), "page:landing");
}

// These go out as raw bytes, because the first is no HTTP request at all and the second has a
// request line of more than 20000 characters, which must be refused for its size.
TEST_F(DevServer, MalformedRequestsGetPlainTextErrors) {
  const Response response = send_raw(port(), "NOT HTTP AT ALL\r\n\r\n");
  EXPECT_EQ(response.result(), http::status::bad_request);
  EXPECT_EQ(response[http::field::content_type], "text/plain");
  const Response oversized =
      send_raw(port(), "GET /" + std::string(20000, 'a') + " HTTP/1.1\r\n\r\n");
  EXPECT_EQ(oversized.result(), http::status::request_header_fields_too_large);
}

}  // namespace
}  // namespace tapro::site
