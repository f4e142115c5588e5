/*
 * Fills a temporary web folder and runs test servers over it. The constructor writes the files,
 * then opens the WebFolder, which throws if its root does not exist yet, and only then starts the
 * first server, whose handler dereferences that folder. Servers added later share the same folder
 * object.
 */
#include "web_folder_fixture.h"

#include <fstream>

#include "dev_server.h"

namespace tapro::site {

namespace fs = std::filesystem;

void write_file(const fs::path& path, std::string_view contents) {
  // Folders that already exist are no error here, and the first page written creates the root
  // itself.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << contents;
}

WebFolderFixture::WebFolderFixture(Handler handler) {
  for (const char* page : {"index", "landing", "admin", "privacy", "terms", "support", "contact"}) {
    write_file(root() / (std::string(page) + ".html"), std::string("page:") + page);
  }
  write_file(root() / "app" / "app.js", "console.log(1)");
  write_file(root() / "app" / "app.css", "body{}");
  write_file(root() / "app" / "app.js.map", "{}");
  write_file(root() / ".env", "SECRET=1");
  write_file(root() / "app" / ".git" / "config", "history");
  write_file(root() / "icons" / "icon-32.png", "\x89PNG");
  write_file(root() / "screenshots" / "pos.jpg", "jpeg");
  write_file(root() / "downloads" / "Tapro_2.4.7_aarch64.dmg", "dmg");
  write_file(root() / "favicon.ico", "ico");
  write_file(root() / "site-config.json", "{}");
  write_file(root() / "README", "readme");
  write_file(root() / "a b.html", "spaced");
  write_file(temp_.path() / "secret.txt", "secret");
  // The link sits inside the root but resolves outside it, so locate reports it missing.
  fs::create_symlink(temp_.path() / "secret.txt", root() / "leak.txt");
  folder_ = std::make_unique<WebFolder>(root());
  serve(std::move(handler));
}

unsigned short WebFolderFixture::serve(Handler handler) {
  // Members are destroyed in reverse order, so the servers go before the folder their handlers
  // use.
  servers_.push_back(std::make_unique<testing::RunningServer>(
      [this, handler = std::move(handler)](const Request& request) -> asio::awaitable<Reply> {
        co_return handler(*folder_, request);
      },
      text_response));
  return servers_.back()->port();
}

}  // namespace tapro::site
