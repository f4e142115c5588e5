// The window tests' fixture: a display of its own (a private Xvfb server, so
// tests that run at once never see, or click, each other's windows), a
// private data folder for the web view, the stand-in service that the shell's
// proxy commands reach, and the reports a test page posts there through
// post_api.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "local_service.h"
#include "support/child_process.h"
#include "support/temporary_folder.h"

namespace tapro::shell {

// Whether `condition` holds within half a minute.
bool eventually(const std::function<bool()>& condition);

// An Xvfb server on a display number it picks itself, stopped at the end.
class PrivateDisplay {
 public:
  PrivateDisplay();
  ~PrivateDisplay();
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  // ":N", for DISPLAY.
  const std::string& name() const { return name_; }

 private:
  tapro::testing::ChildProcess server_;
  std::string name_;
};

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

  std::optional<PrivateDisplay> display_;
  tapro::testing::TemporaryFolder home_;
  testing::LocalService service_;
  std::map<std::string, std::size_t, std::less<>> reports_seen_;  // by target
};

}  // namespace tapro::shell
