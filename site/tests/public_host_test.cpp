// The public web host: its pages under their short addresses, the folders it
// publishes, 404 for every other file of the web folder, and the download
// endpoint with its statuses, headers and name rules.
#include "public_host.h"

#include <gtest/gtest.h>

#include "dev_server.h"
#include "download_endpoint.h"
#include "http/content_type.h"
#include "web_folder_fixture.h"

namespace tapro::site {
namespace {

namespace fs = std::filesystem;

class PublicHost : public WebFolderFixture {
 protected:
  // serve_public_request already returns a Reply, so it serves as the handler without a wrapper.
  PublicHost() : WebFolderFixture(serve_public_request) {}
};

// The first list must be served and the second must answer 404, with the same text whether a file
// exists or not, so that the answer does not tell which names are there.
TEST_F(PublicHost, ServesThePagesAndThePublishedFoldersOnly) {
  // "/app" is a page while "/app/app.js" is a file in a published folder: the folder prefix ends
  // in a slash, so the two do not collide. The query of "/login?next=1" is cut off before the
  // route is looked up.
  const std::vector<std::pair<std::string, std::string>> published{
      {"/", "page:landing"},
      {"/app", "page:index"},
      {"/login?next=1", "page:index"},
      {"/admin", "page:admin"},
      {"/privacy", "page:privacy"},
      {"/terms", "page:terms"},
      {"/support", "page:support"},
      {"/contact", "page:contact"},
      {"/favicon.ico", "ico"},
      {"/icons/icon-32.png", "\x89PNG"},
      {"/screenshots/pos.jpg", "jpeg"},
      {"/downloads/Tapro_2.4.7_aarch64.dmg", "dmg"},
      {"/app/app.js", "console.log(1)"},
      {"/site-config.json", "{}"},
  };
  for (const auto& [target, body] : published) {
    const Response response = get(target);
    EXPECT_EQ(response.result(), http::status::ok) << target;
    EXPECT_EQ(response.body(), body) << target;
  }
  // Files of the folder that are not published, and paths that name nothing.
  for (const char* target :
       {"/README", "/landing.html", "/index.html", "/a%20b.html", "/leak.txt", "/tabs/42",
        "/app/missing.js", "/icons/../README", "/screenshots/%2e%2e/README",
        "/icons/../../secret.txt", "/.env", "/app/.git/config", "/app/app.js.map"}) {
    // The 404s arise in different places. "/landing.html" is refused by its own name although "/"
    // serves the same file, and "/app/app.js.map" fails on its ending although its folder is
    // published. "/app/missing.js" passes both checks and fails only when the folder is read.
    const Response response = get(target);
    EXPECT_EQ(response.result(), http::status::not_found) << target;
    EXPECT_EQ(response.body(), "404 Not Found") << target;
  }
}

// The host decides on the name the folder would read, whatever its spelling.
TEST_F(PublicHost, AnswersEverySpellingOfANameAsThePlainOne) {
  for (const char* target :
       {"/app/app.js.ma%70", "/app/app.js%2emap", "/app/app.js%2Emap", "/app/app.js.map/",
        "/app//app.js.map", "/app/./app.js.map", "/app/%2e/app.js.map", "//app/app.js.map",
        "/%61pp/app.js.map", "/app/app.js.map/.", "/%2eenv", "/.%65nv", "//.env",
        "/app/%2egit/config", "/icons/%2e%2e/README", "/app/app.js.ma%zz"}) {
    // Each target spells a refused name in another way. "/app/app.js.ma%70" does not end in ".map"
    // as it is written, but it does once "%70" is read as "p", and the host must judge it in that
    // form.
    const Response response = get(target);
    EXPECT_EQ(response.result(), http::status::not_found) << target;
    EXPECT_EQ(response.body(), "404 Not Found") << target;
  }
  // The other side of the rule: odd spellings of published names still work. "/app/" loses its
  // slash and becomes the route "/app", so it gives the page and not a folder error.
  const std::vector<std::pair<std::string, std::string>> published{
      {"/app//app.js", "console.log(1)"},
      {"/app/./app.js", "console.log(1)"},
      {"/%61pp/app%2ejs", "console.log(1)"},
      {"//favicon.ico", "ico"},
      {"/app/", "page:index"},
  };
  for (const auto& [target, body] : published) {
    const Response response = get(target);
    EXPECT_EQ(response.result(), http::status::ok) << target;
    EXPECT_EQ(response.body(), body) << target;
  }
  // The type must follow the decoded path: the target as written has no dot in it, and a path
  // without an extension would be text/plain.
  EXPECT_EQ(get("/%61pp/app%2ejs")[http::field::content_type], content_type_for("/app/app.js"));
}

// One table for both hosts: what each answers on the same folder.
TEST_F(PublicHost, RouteTableBesideTheDevelopmentServer) {
  // A second server on the same folder, so that a difference between the answers can come only
  // from the handlers.
  const unsigned short dev = serve([](const WebFolder& folder, const Request& request) -> Reply {
    return serve_dev_request(folder, request);
  });
  struct Answer {
    http::status status;
    std::string body;
  };
  // The answers that several rows share.
  const Answer landing{http::status::ok, "page:landing"}, pos{http::status::ok, "page:index"},
      unpublished{http::status::not_found, "404 Not Found"};
  // Each row holds the target, the public host's answer and the development server's answer, in
  // that order. The hosts agree on pages and published files and part on the rest: "/tabs/42"
  // falls back to the POS page only in development, and "/downloads" is refused by name in public
  // but read, and so fails with 500, in development.
  const std::vector<std::tuple<std::string, Answer, Answer>> routes{
      {"/", landing, landing},
      {"/app", pos, pos},
      {"/login", pos, pos},
      {"/admin", {http::status::ok, "page:admin"}, {http::status::ok, "page:admin"}},
      {"/terms", {http::status::ok, "page:terms"}, {http::status::ok, "page:terms"}},
      {"/favicon.ico", {http::status::ok, "ico"}, {http::status::ok, "ico"}},
      {"/screenshots/pos.jpg", {http::status::ok, "jpeg"}, {http::status::ok, "jpeg"}},
      {"/downloads/Tapro_2.4.7_aarch64.dmg", {http::status::ok, "dmg"}, {http::status::ok, "dmg"}},
      {"/api/download", {http::status::bad_request, "Missing file parameter"}, pos},
      {"/landing.html", unpublished, landing},
      {"/README", unpublished, {http::status::ok, "readme"}},
      {"/tabs/42", unpublished, pos},
      {"/downloads", unpublished, {http::status::internal_server_error, "Server Error"}},
  };
  for (const auto& [target, on_public, on_dev] : routes) {
    const Response from_public = get(target);
    // The word before the target shows which host a failed row belongs to.
    EXPECT_EQ(from_public.result(), on_public.status) << "public " << target;
    EXPECT_EQ(from_public.body(), on_public.body) << "public " << target;
    const Response from_dev = testing::send_request(dev, http::verb::get, target);
    EXPECT_EQ(from_dev.result(), on_dev.status) << "dev " << target;
    EXPECT_EQ(from_dev.body(), on_dev.body) << "dev " << target;
  }
}

TEST_F(PublicHost, DownloadSendsTheFileAsAnAttachmentOfItsLength) {
  // Larger than one piece of the stream, with every byte value in it.
  std::string installer(300 * 1024 + 7, '\0');
  // 31 is odd, so its multiples run through all 256 byte values before they repeat: 0, 31, 62 and
  // so on, with 9 * 31 = 279 wrapping to 23. Zeros, line breaks and high bytes must all pass
  // unchanged.
  for (std::size_t i = 0; i < installer.size(); ++i) installer[i] = static_cast<char>(i * 31);
  write_file(root() / "downloads" / "tapro_0.1.0_amd64.deb", installer);
  const Response response = get("/api/download?file=tapro_0.1.0_amd64.deb");
  // An ASSERT, since comparing the headers and body of an error answer would only add noise.
  ASSERT_EQ(response.result(), http::status::ok);
  // ".deb" is not in the type table, so it gets the general type.
  EXPECT_EQ(response[http::field::content_type], "application/octet-stream");
  EXPECT_EQ(response[http::field::content_disposition],
            "attachment; filename=\"tapro_0.1.0_amd64.deb\"");
  // 307207 bytes, which the streamer sends as four full pieces and a short fifth. The body check
  // below would show a lost last piece.
  EXPECT_EQ(response[http::field::content_length], std::to_string(installer.size()));
  EXPECT_EQ(response.body(), installer);

  // A HEAD request must announce the same length as the GET while none of the file's pieces are
  // sent.
  const Response head =
      testing::send_request(port(), http::verb::head, "/api/download?file=tapro_0.1.0_amd64.deb");
  EXPECT_EQ(head.result(), http::status::ok);
  EXPECT_EQ(head[http::field::content_length], std::to_string(installer.size()));
  EXPECT_TRUE(head.body().empty());
}

TEST_F(PublicHost, DownloadRefusalsSayWhy) {
  // A folder with an installer's name: it passes the name check and exists, so the answer is 500
  // and not 404.
  fs::create_directories(root() / "downloads" / "folder.exe");
  write_file(temp_.path() / "secret.exe", "secret");
  // The rows follow the order of the checks in download_reply. Without the parameter the answer is
  // 400, but "file=" has a value, an empty one, which is not a plain name and gives 404. The
  // escapes stand for a slash, a backslash, a quote and a line break, which are refused only after
  // decoding; "%zz" cannot be decoded at all. "nothing.dmg" is a good name with no file behind it.
  const std::vector<std::tuple<std::string, http::status, std::string>> cases{
      {"/api/download", http::status::bad_request, "Missing file parameter"},
      {"/api/download?other=1", http::status::bad_request, "Missing file parameter"},
      {"/api/download?file=nothing.dmg", http::status::not_found, "File not found"},
      {"/api/download?file=", http::status::not_found, "File not found"},
      {"/api/download?file=..", http::status::not_found, "File not found"},
      {"/api/download?file=../secret.exe", http::status::not_found, "File not found"},
      {"/api/download?file=..%2Fsecret.exe", http::status::not_found, "File not found"},
      {"/api/download?file=..%5Csecret.exe", http::status::not_found, "File not found"},
      {"/api/download?file=a%22b.dmg", http::status::not_found, "File not found"},
      {"/api/download?file=a%0d%0aSet-Cookie:x.dmg", http::status::not_found, "File not found"},
      {"/api/download?file=%zz", http::status::not_found, "File not found"},
      {"/api/download?file=folder.exe", http::status::internal_server_error, "Error reading file"},
  };
  for (const auto& [target, status, body] : cases) {
    const Response response = get(target);
    EXPECT_EQ(response.result(), status) << target;
    // The text is compared too, as the statuses alone would not show which of the errors was
    // given.
    EXPECT_EQ(response.body(), body) << target;
  }
}

// Upper case must match as well, and "exe" without its dot is a bare name, not an extension.
TEST(DownloadContentType, FollowsTheExtensionInAnyCase) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Tapro.apk", "application/vnd.android.package-archive"},
      {"Tapro_2.4.7_aarch64.DMG", "application/x-apple-diskimage"},
      {"Tapro_2.4.7_x64.exe", "application/x-msdownload"},
      {"tapro_0.1.0_amd64.deb", "application/octet-stream"},
      {"exe", "application/octet-stream"},
  };
  for (const auto& [name, type] : cases) EXPECT_EQ(download_content_type(name), type) << name;
}

}  // namespace
}  // namespace tapro::site
