#include "shell_window.h"

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tapro::shell {

using nlohmann::json;
using tapro::testing::ChildProcess;

bool eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

// -displayfd 1: the server writes the number it took to its standard output.
PrivateDisplay::PrivateDisplay()
    : server_("/usr/bin/Xvfb",
              {"-displayfd", "1", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"}) {
  const std::string number = server_.read_line();
  if (number.empty()) {
    throw std::runtime_error("Xvfb did not start (is the xvfb package installed?): " +
                             server_.read_error_output());
  }
  name_ = ":" + number;
}

// SIGTERM, so the server removes its socket and lock file.
PrivateDisplay::~PrivateDisplay() {
  server_.send_signal(SIGTERM);
  server_.wait();
}

void ShellWindow::SetUp() {
  display_.emplace();
  setenv("DISPLAY", display_->name().c_str(), 1);
  // The web view keeps the page's data under the user's data folder.
  setenv("XDG_DATA_HOME", (home_.path() / "data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home_.path() / "cache").c_str(), 1);
  // The till's service choice starts unset, as on a new machine.
  setenv("XDG_CONFIG_HOME", (home_.path() / "config").c_str(), 1);
  unsetenv("TAPRO_SERVICE");
}

json ShellWindow::wait_for_report(ChildProcess& shell, std::string_view target) {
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
  shell.send_signal(SIGKILL);
  ADD_FAILURE() << "no report from the page; its output:\n" << shell.read_error_output();
  return {};
}

// xdotool's search walks every window, and fails with BadWindow when one
// goes away meanwhile (the web view makes and drops some of its own); it
// then clicked nothing, so the click is tried again.
void ShellWindow::click_main_window() {
  std::string failure;
  for (int attempt = 0; attempt < 5; ++attempt) {
    ChildProcess xdotool("/usr/bin/xdotool", {"search", "--name", "^Tapro$", "mousemove",
                                              "--window", "%1", "600", "400", "click", "1"});
    if (xdotool.wait() == 0) return;
    failure = xdotool.read_error_output();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  ADD_FAILURE() << "xdotool could not click the window: " << failure;
}

std::string ShellWindow::window_tree() {
  ChildProcess xwininfo("/usr/bin/xwininfo", {"-root", "-tree"});
  std::string tree = xwininfo.read_rest();
  xwininfo.wait();
  return tree;
}

std::string ShellWindow::window_geometry() {
  const std::string tree = window_tree();
  const auto line_start = tree.find("\"Tapro\": (");
  if (line_start == std::string::npos) return "no window titled Tapro in:\n" + tree;
  const std::string line = tree.substr(line_start, tree.find('\n', line_start) - line_start);
  const auto size_end = line.find('+');
  return line.substr(line.rfind(' ', size_end) + 1, size_end - line.rfind(' ', size_end) - 1);
}

}  // namespace tapro::shell
