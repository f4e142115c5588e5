// The real window, each test on a display of its own: the probe shell opens
// its window on the probe pages, which exercise __DESKTOP_SHELL__ and report
// back through post_api to a stand-in service.
#include <signal.h>
#include <stdlib.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "health_stand_in.h"
#include "service/service_choice.h"
#include "service/service_probe.h"
#include "shell_window.h"

namespace tapro::shell {
namespace {

using nlohmann::json;
using tapro::testing::ChildProcess;

TEST_F(ShellWindow, OpensOnTheBundleAndRunsCommandsFromThePage) {
  ChildProcess probe(TAPRO_WINDOW_PROBE, {service_.prefix()});
  const json report = wait_for_report(probe);
  EXPECT_EQ(window_geometry(), "1200x800");

  EXPECT_EQ(report["shellBeforeFirstScript"], "object");
  EXPECT_EQ(report["address"], "tapro://localhost/");
  EXPECT_EQ(report["serviceMode"], "unset");
  // The report carries the word as text: the injected script makes an empty address undefined,
  // which JSON cannot hold.
  EXPECT_EQ(report["serviceUrl"], "undefined");
  EXPECT_EQ(report["innerSize"], json::array({1200, 800}));
  EXPECT_EQ(report["fetch"], json({{"resolved", "hello from /api/tabs"}}));
  EXPECT_EQ(report["post"], json({{"resolved", "{\"a\":1}"}}));
  // Command names match exactly: fetch_api exists, its capitals do not. The dispatcher turns the
  // name down and the bridge rejects the promise.
  EXPECT_EQ(report["unknown"], json({{"rejected", "command FETCH_API not found"}}));
  EXPECT_EQ(report["missingBody"],
            json({{"rejected", "command post_api needs the argument body as a string"}}));
  EXPECT_EQ(report["afterUnknown"], json({{"resolved", "hello from /api/again"}}));
  // Each call holds its own pending reply, so two calls in flight must each get their own body.
  EXPECT_EQ(report["concurrent"], json::array({{{"resolved", "hello from /api/after-quick"}},
                                               {{"resolved", "hello from /api/quick"}}}));

  // SIGTERM closes the window as a user would, which ends the main loop and lets the probe exit
  // with 0.
  probe.send_signal(SIGTERM);
  EXPECT_EQ(probe.wait(), 0);
}

TEST_F(ShellWindow, WindowOpenGivesARealWindowAndPrintTheSystemDialog) {
  ChildProcess probe(TAPRO_WINDOW_PROBE, {service_.prefix(), "tapro://localhost/?print=1"});
  wait_for_report(probe);
  // WebKit by default blocks window.open() without a user gesture, so a real click has to come
  // first.
  click_main_window();
  EXPECT_EQ(wait_for_report(probe, "/api/opened"), true);
  // The window is shown only at ready-to-show, which may come after the page's report, hence the
  // polling. 400x300 differs from the 800x600 fallback, so it proves that the size asked for
  // arrived.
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
  // The script goes into every page, so this one can call invoke() too; the refusal comes from the
  // bridge comparing the main view's origin.
  EXPECT_EQ(wait_for_report(probe, "/api/foreign-report"),
            json({{"rejected", "command fetch_api is only for the shell's own pages"}}));
  probe.send_signal(SIGTERM);
  EXPECT_EQ(probe.wait(), 0);
}

TEST_F(ShellWindow, LocalStorageSurvivesARestart) {
  // Both runs share one home folder: the first finds nothing stored, the second finds what the
  // first left.
  for (const json& expected : {json(nullptr), json("kept")}) {
    ChildProcess probe(TAPRO_WINDOW_PROBE, {service_.prefix()});
    const json report = wait_for_report(probe);
    EXPECT_EQ(report["storedBefore"], expected);
    probe.send_signal(SIGTERM);
    // Without a clean end of the first run, the second would prove nothing about storage.
    ASSERT_EQ(probe.wait(), 0);
  }
}

// A new till: no service chosen; the page chooses one, and after its reload
// has the address, a policy that lets it call there, and the saved choice.
TEST_F(ShellWindow, ChoosesItsServiceFromThePage) {
  const std::string address = "127.0.0.1:" + std::to_string(service_.port());
  const std::string url = "http://" + address;
  ChildProcess probe(TAPRO_WINDOW_PROBE,
                     {service_.prefix(), "tapro://localhost/?bad=127.0.0.1:1&choose=" + address});
  EXPECT_EQ(wait_for_report(probe, "/api/choice"),
            json({{"serviceMode", "unset"},
                  {"serviceUrl", "undefined"},
                  {"bad", {{"rejected", "Nothing answers at 127.0.0.1:1"}}},
                  {"good", {{"resolved", json({{"url", url}}).dump()}}}}));
  // This report comes from the reloaded page. The bridge renews the injected script before it
  // resolves the choice, so the reload already sees the new address.
  const json after = wait_for_report(probe, "/api/after-choice");
  EXPECT_EQ(after["serviceMode"], "another_computer");
  EXPECT_EQ(after["serviceUrl"], url);
  EXPECT_EQ(after["health"]["service"], "tapro") << after;
  probe.send_signal(SIGTERM);
  EXPECT_EQ(probe.wait(), 0);
  EXPECT_EQ(read_service_setting(home_.path() / "config" / "tapro" / "settings.json"),
            ServiceSetting::at(url));
}

// Set to this computer, the window starts its own service (on the port its
// run file remembers: the usual one may be another test's) and stops it when
// it closes.
TEST_F(ShellWindow, RunsItsOwnServiceWhileItsWindowIsOpen) {
  const std::filesystem::path own_folder = home_.path() / "data" / "tapro";
  std::filesystem::create_directories(own_folder);
  const unsigned short port = testing::unused_port();
  std::ofstream(own_folder / "service.json") << json({{"port", port}}).dump();
  // Set only while the probe starts and inherits it, so that later tests in this process do not
  // see it.
  setenv("TAPRO_SERVICE", "this-computer", 1);
  ChildProcess probe(TAPRO_WINDOW_PROBE, {service_.prefix()});
  unsetenv("TAPRO_SERVICE");
  const json report = wait_for_report(probe);
  const std::string url = "http://127.0.0.1:" + std::to_string(port);
  EXPECT_EQ(report["serviceMode"], "managed");
  EXPECT_EQ(report["serviceUrl"], url);
  EXPECT_TRUE(eventually([&] { return get_health(url).has_value(); }));
  EXPECT_TRUE(std::filesystem::exists(own_folder / "tapro.db"));

  probe.send_signal(SIGTERM);
  EXPECT_EQ(probe.wait(), 0);
  // No polling here: the service must already be gone, and its run file with it, once the shell
  // has exited.
  EXPECT_EQ(get_health(url), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(own_folder / "service.json"));
}

TEST_F(ShellWindow, AManagedTillRefusesAnotherChoice) {
  setenv("TAPRO_SERVICE", "127.0.0.1:1", 1);
  ChildProcess probe(TAPRO_WINDOW_PROBE,
                     {service_.prefix(), "tapro://localhost/?bad=127.0.0.1:1&choose=127.0.0.1:2"});
  unsetenv("TAPRO_SERVICE");
  const json choice = wait_for_report(probe, "/api/choice");
  EXPECT_EQ(choice["serviceMode"], "managed");
  EXPECT_EQ(choice["serviceUrl"], "http://127.0.0.1:1");
  // The text is not "Nothing answers at ...", which shows that the choice is refused before the
  // address is tried.
  EXPECT_EQ(choice["good"],
            json({{"rejected", "This till's service is set by its administrator"}}));
  probe.send_signal(SIGKILL);
  probe.wait();
}

TEST_F(ShellWindow, FailsWithExitCode101WithoutADisplay) {
  // Copied, because the pointer from getenv may not stay valid once the variable is removed.
  const std::string display = getenv("DISPLAY");
  unsetenv("DISPLAY");
  ChildProcess probe(TAPRO_WINDOW_PROBE, {service_.prefix()});
  setenv("DISPLAY", display.c_str(), 1);
  // GTK finds no display, so run() returns its error text instead of entering the loop, and the
  // probe prints it and exits with 101.
  EXPECT_NE(probe.read_error_output().find("running the application failed: "), std::string::npos);
  EXPECT_EQ(probe.wait(), 101);
}

}  // namespace
}  // namespace tapro::shell
