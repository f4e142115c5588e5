// The health probe over real HTTP: stand-ins that answer as services of
// other versions or as something else, the real service and site server,
// and nothing.
#include "service/service_probe.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "health_stand_in.h"
#include "support/child_process.h"
#include "support/temporary_folder.h"

namespace tapro::shell {
namespace {

using testing::HealthStandIn;
using testing::tapro_health;

// One health answer and the sentence the probe must return for it; nullopt means the service is
// accepted.
struct ProbeCase {
  std::string body;
  http::status status;
  std::optional<std::string> refusal;
};

TEST(ServiceProbe, TakesOnlyATaproServiceOfTheSameMajorVersion) {
  // Against 2.4.7 the major number alone decides, so 2.0.0 and 2.9.1 pass. 12.4.7 guards against
  // matching on part of the number. The 503 row passes because the body decides there, not the
  // status.
  const std::vector<ProbeCase> cases = {
      {tapro_health("2.4.7"), http::status::ok, std::nullopt},
      {tapro_health("2.0.0"), http::status::ok, std::nullopt},
      {tapro_health("2.9.1"), http::status::service_unavailable, std::nullopt},
      {tapro_health("3.0.0"), http::status::ok,
       "That Tapro service is version 3.0.0; this till needs 2.x"},
      {tapro_health("12.4.7"), http::status::ok,
       "That Tapro service is version 12.4.7; this till needs 2.x"},
      {R"({"status":"ok","writes":"ok"})", http::status::ok, "That address is not a Tapro service"},
      {R"({"service":"other","version":"2.4.7"})", http::status::ok,
       "That address is not a Tapro service"},
      {R"({"service":"tapro","version":2})", http::status::ok,
       "That address is not a Tapro service"},
      {"<!doctype html><p>router", http::status::ok, "That address is not a Tapro service"},
  };
  for (const auto& [body, status, refusal] : cases) {
    const HealthStandIn stand_in(body, status);
    EXPECT_EQ(probe_service(stand_in.url(), "2.4.7"), refusal) << body;
  }
}

TEST(ServiceProbe, SaysWhenNothingAnswers) {
  const unsigned short port = testing::unused_port();
  const std::string url = "http://127.0.0.1:" + std::to_string(port);
  // The message shows the address without its scheme.
  EXPECT_EQ(probe_service(url, "2.4.7"), "Nothing answers at 127.0.0.1:" + std::to_string(port));
}

TEST(ServiceProbe, TheSiteServerIsNoService) {
  const tapro::testing::TemporaryFolder web;
  // Port 0 lets the system pick a free port, so tests can run side by side. The start line read
  // next is how the test learns the number. The site server answers over HTTP, but not as a Tapro
  // service.
  tapro::testing::ChildProcess site(TAPRO_SITE_PROGRAM,
                                    {"--listen=127.0.0.1:0", "--root=" + web.path().string()});
  const unsigned short port = tapro::testing::port_from_start_line(site.read_line());
  EXPECT_EQ(probe_service("http://127.0.0.1:" + std::to_string(port), "2.4.7"),
            "That address is not a Tapro service");
  // The server runs until it is told to stop, so the signal has to come before the wait.
  site.send_signal(SIGTERM);
  site.wait();
}

TEST(ServiceProbe, TakesTheRealServiceOfThisBuild) {
  // Declared before the child process, so the folder with the database is destroyed after it.
  const tapro::testing::TemporaryFolder data;
  tapro::testing::ChildProcess service(
      TAPRO_SERVICE_PROGRAM, {"--listen=127.0.0.1:0", "--no-request-log",
                              "--database=sqlite:" + (data.path() / "tapro.db").string()});
  const unsigned short port = tapro::testing::port_from_start_line(service.read_line());
  // Passing the build's own version keeps this true when the version is raised, which a literal
  // would not.
  EXPECT_EQ(probe_service("http://127.0.0.1:" + std::to_string(port), TAPRO_VERSION), std::nullopt);
  service.send_signal(SIGTERM);
  service.wait();
}

}  // namespace
}  // namespace tapro::shell
