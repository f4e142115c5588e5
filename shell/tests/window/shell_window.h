// The window tests' fixture: a private data folder for the web view, the
// stand-in service that the shell's proxy commands reach, and the reports a
// test page posts there through post_api. Needs a display (scripts/with-xvfb).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "local_service.h"
#include "support/child_process.h"
#include "support/temporary_folder.h"

namespace tapro::shell {

// Whether `condition` holds within half a minute.
bool eventually(const std::function<bool()>& condition);

class ShellWindow : public ::testing::Test {
 protected:
  void SetUp() override;

  // The next report of the page to `target`, or null (and a failure naming
  // the shell's output) when none comes within a minute.
  nlohmann::json wait_for_report(tapro::testing::ChildProcess& shell,
                                 std::string_view target = "/api/report");

  // Clicks the middle of the window titled "Tapro", as a user would.
  void click_main_window();
  // The X server's list of windows, one line each with name and geometry.
  std::string window_tree();
  // The size of the top-level window titled "Tapro", as the X server has it.
  std::string window_geometry();

  tapro::testing::TemporaryFolder home_;
  testing::LocalService service_;
  std::map<std::string, std::size_t, std::less<>> reports_seen_;  // by target
};

}  // namespace tapro::shell
