// The real window under a display (scripts/test runs them in scripts/with-xvfb): the
// probe shell opens its window on the probe pages, which exercise
// __DESKTOP_SHELL__ and report back through post_api to a stand-in service.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "local_service.h"
#include "support/child_process.h"
#include "support/temporary_folder.h"

namespace tapro::shell {
namespace {

using nlohmann::json;
using tapro::testing::ChildProcess;
using tapro::testing::TemporaryFolder;

// Whether `condition` holds within half a minute.
bool eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

class ShellWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "run through scripts/with-xvfb";
    // The web view keeps the page's data under the user's data folder.
    setenv("XDG_DATA_HOME", (home_.path() / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home_.path() / "cache").c_str(), 1);
  }

  // Waits for the next report of the probe's page to `target`.
  json wait_for_report(ChildProcess& probe, std::string_view target = "/api/report") {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      std::vector<std::string> reports;
      for (const auto& request : service_.received()) {
        if (request.target == target) reports.push_back(request.body);
      }
      auto& seen = reports_seen_[std::string(target)];
      if (reports.size() > seen) return json::parse(reports[seen++]);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    probe.send_signal(SIGKILL);
    ADD_FAILURE() << "no report from the page; its output:\n" << probe.read_error_output();
    return {};
  }

  // Clicks the middle of the window titled "Tapro", as a user would.
  void click_main_window() {
    ChildProcess xdotool("/usr/bin/xdotool", {"search", "--name", "^Tapro$", "mousemove",
                                              "--window", "%1", "600", "400", "click", "1"});
    EXPECT_EQ(xdotool.wait(), 0) << xdotool.read_error_output();
  }

  // The X server's list of windows, one line each with name and geometry.
  std::string window_tree() {
    ChildProcess xwininfo("/usr/bin/xwininfo", {"-root", "-tree"});
    std::string tree = xwininfo.read_rest();
    xwininfo.wait();
    return tree;
  }

  // The size of the top-level window titled "Tapro", as the X server has it.
  std::string window_geometry() {
    const std::string tree = window_tree();
    const auto line_start = tree.find("\"Tapro\": (");
    if (line_start == std::string::npos) return "no window titled Tapro in:\n" + tree;
    const std::string line = tree.substr(line_start, tree.find('\n', line_start) - line_start);
    const auto size_end = line.find('+');
    return line.substr(line.rfind(' ', size_end) + 1, size_end - line.rfind(' ', size_end) - 1);
  }

  TemporaryFolder home_;
  testing::LocalService service_;
  std::map<std::string, std::size_t> reports_seen_;  // by target
};

TEST_F(ShellWindow, OpensOnTheBundleAndRunsCommandsFromThePage) {
  ChildProcess probe(TAPRO_WINDOW_PROBE, {service_.prefix()});
  const json report = wait_for_report(probe);
  EXPECT_EQ(window_geometry(), "1200x800");

  EXPECT_EQ(report["shellBeforeFirstScript"], "object");
  EXPECT_EQ(report["address"], "tapro://localhost/");
  EXPECT_EQ(report["innerSize"], json::array({1200, 800}));
  EXPECT_EQ(report["fetch"], json({{"resolved", "hello from /api/tabs"}}));
  EXPECT_EQ(report["post"], json({{"resolved", "{\"a\":1}"}}));
  EXPECT_EQ(report["unknown"], json({{"rejected", "command FETCH_API not found"}}));
  EXPECT_EQ(report["missingBody"],
            json({{"rejected", "command post_api needs the argument body as a string"}}));
  EXPECT_EQ(report["afterUnknown"], json({{"resolved", "hello from /api/again"}}));
  EXPECT_EQ(report["concurrent"], json::array({{{"resolved", "hello from /api/after-quick"}},
                                               {{"resolved", "hello from /api/quick"}}}));

  probe.send_signal(SIGTERM);
  EXPECT_EQ(probe.wait(), 0);
}

TEST_F(ShellWindow, WindowOpenGivesARealWindowAndPrintTheSystemDialog) {
  ChildProcess probe(TAPRO_WINDOW_PROBE, {service_.prefix(), "tapro://localhost/?print=1"});
  wait_for_report(probe);
  click_main_window();
  EXPECT_EQ(wait_for_report(probe, "/api/opened"), true);
  EXPECT_TRUE(eventually([&] { return window_tree().find("400x300") != std::string::npos; }))
      << window_tree();
  EXPECT_TRUE(eventually([&] { return window_tree().find("\"Print\"") != std::string::npos; }))
      << window_tree();
  // The print dialog runs its own loop; end the probe without ceremony.
  probe.send_signal(SIGKILL);
  probe.wait();
}

TEST_F(ShellWindow, RefusesCommandsToAPageOfAnotherOrigin) {
  const std::string foreign_page = service_.prefix() + "/foreign.html";
  ChildProcess probe(TAPRO_WINDOW_PROBE,
                     {service_.prefix(), "tapro://localhost/?next=" + foreign_page});
  EXPECT_EQ(wait_for_report(probe, "/api/foreign-report"),
            json({{"rejected", "command fetch_api is only for the shell's own pages"}}));
  probe.send_signal(SIGTERM);
  EXPECT_EQ(probe.wait(), 0);
}

TEST_F(ShellWindow, LocalStorageSurvivesARestart) {
  for (const json& expected : {json(nullptr), json("kept")}) {
    ChildProcess probe(TAPRO_WINDOW_PROBE, {service_.prefix()});
    const json report = wait_for_report(probe);
    EXPECT_EQ(report["storedBefore"], expected);
    probe.send_signal(SIGTERM);
    ASSERT_EQ(probe.wait(), 0);
  }
}

TEST_F(ShellWindow, FailsWithExitCode101WithoutADisplay) {
  const std::string display = getenv("DISPLAY");
  unsetenv("DISPLAY");
  ChildProcess probe(TAPRO_WINDOW_PROBE, {service_.prefix()});
  setenv("DISPLAY", display.c_str(), 1);
  EXPECT_NE(probe.read_error_output().find("running the application failed: "), std::string::npos);
  EXPECT_EQ(probe.wait(), 101);
}

}  // namespace
}  // namespace tapro::shell
