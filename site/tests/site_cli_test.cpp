// The tapro-site program itself: its flags, start-up line and shutdown.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>

#include "support/child_process.h"
#include "support/http_client.h"
#include "support/temporary_folder.h"

namespace tapro::site {
namespace {

using testing::ChildProcess;

// Port 0 lets the system pick a free port, so parallel runs do not collide. The start line is the
// only place the chosen number appears, so it has to be read before any request is sent.
TEST(SiteProgram, ServesTheRootUntilInterrupted) {
  testing::TemporaryFolder folder;
  // The unnamed stream closes at the end of the statement, so the text is on disk before the
  // program starts.
  std::ofstream(folder.path() / "index.html") << "pos";
  ChildProcess site(TAPRO_SITE_BINARY,
                    {"--listen", "127.0.0.1:0", "--root", folder.path().string()});
  const unsigned short port = testing::port_from_start_line(site.read_line());
  EXPECT_EQ(testing::send_request(port, http::verb::get, "/app").body(), "pos");
  // Left to its default action, SIGINT would kill the process with no closing line and no exit
  // code of 0, so both checks show that the program handles the signal itself.
  site.send_signal(SIGINT);
  EXPECT_EQ(site.read_line(), "tapro-site stopped");
  EXPECT_EQ(site.wait(), 0);
}

// Both files exist in the folder, so the 404 for /index.html comes from the --public rules and not
// from a missing file.
TEST(SiteProgram, PublicServesOnlyThePublishedFiles) {
  testing::TemporaryFolder folder;
  std::ofstream(folder.path() / "index.html") << "pos";
  std::ofstream(folder.path() / "landing.html") << "landing";
  ChildProcess site(TAPRO_SITE_BINARY,
                    {"--public", "--listen", "127.0.0.1:0", "--root", folder.path().string()});
  const unsigned short port = testing::port_from_start_line(site.read_line());
  EXPECT_EQ(testing::send_request(port, http::verb::get, "/").body(), "landing");
  EXPECT_EQ(testing::send_request(port, http::verb::get, "/index.html").result(),
            http::status::not_found);
  site.send_signal(SIGINT);
  EXPECT_EQ(site.wait(), 0);
}

// No signal is sent, since the program has to end by itself. Only the start of the WebFolder
// constructor's message is matched, leaving its build hint free to change.
TEST(SiteProgram, AMissingRootStopsItWithAReason) {
  ChildProcess site(TAPRO_SITE_BINARY, {"--listen", "127.0.0.1:0", "--root", "/no/such/folder"});
  EXPECT_EQ(site.wait(), 1);
  EXPECT_NE(site.read_error_output().find("web folder /no/such/folder is missing"),
            std::string::npos);
}

TEST(SiteProgram, HelpNamesTheDefaults) {
  ChildProcess site(TAPRO_SITE_BINARY, {"--help"});
  const std::string help = site.read_rest();
  EXPECT_EQ(site.wait(), 0);
  EXPECT_NE(help.find("(default: 127.0.0.1:8080)"), std::string::npos);
  EXPECT_NE(help.find("(default: www)"), std::string::npos);
}

}  // namespace
}  // namespace tapro::site
