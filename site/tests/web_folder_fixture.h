// A web folder with one file of each kind, the site's pages, a folder, a
// source map, hidden files, and a secret beside the folder that no request
// may reach, served on loopback by
// the handler a test names.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "support/http_client.h"
#include "support/running_server.h"
#include "support/temporary_folder.h"
#include "web_folder.h"

namespace tapro::site {

void write_file(const std::filesystem::path& path, std::string_view contents);

class WebFolderFixture : public ::testing::Test {
 protected:
  using Handler = std::function<Reply(const WebFolder&, const Request&)>;

  // Writes the folder and serves it with `handler`.
  explicit WebFolderFixture(Handler handler);

  // Another server on the same folder, with `handler`; answers its port.
  unsigned short serve(Handler handler);

  std::filesystem::path root() const { return temp_.path() / "www"; }
  Response get(std::string_view target) {
    return testing::send_request(port(), http::verb::get, target);
  }
  unsigned short port() const { return servers_.front()->port(); }

  testing::TemporaryFolder temp_;

 private:
  std::unique_ptr<WebFolder> folder_;
  std::vector<std::unique_ptr<testing::RunningServer>> servers_;
};

}  // namespace tapro::site
