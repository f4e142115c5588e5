// choose_service over real HTTP: stand-ins answering as Tapro services or as
// something else, nothing at all, and a till without its own service.
#include "commands/service_chooser.h"

#include <gtest/gtest.h>

#include "commands/service_proxy.h"
#include "health_stand_in.h"
#include "support/temporary_folder.h"

namespace tapro::shell {
namespace {

using nlohmann::json;
using testing::HealthStandIn;
using testing::tapro_health;

// Gives each test a fresh folder, state and chooser, so that a choice saved by one test cannot be
// seen by another.
class Chooser : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start_http_client(); }

  ServicePlaces places() const {
    // With no service program, choosing this computer fails before any process is started.
    return {.settings_file = folder_.path() / "config" / "settings.json",
            .data_folder = folder_.path() / "data",
            .service_program = std::nullopt};
  }

  // The order matters: chooser_ is built from places(), which reads folder_, and it keeps a
  // reference to state_.
  tapro::testing::TemporaryFolder folder_;
  ServiceState state_;
  ServiceChooser chooser_{state_, places(), "2.4.7"};
};

TEST_F(Chooser, AnotherComputerThatAnswersAsTaproIsSavedAndUsed) {
  // Version 2.1.0 differs from the shell's 2.4.7 but shares its major version, which is enough to
  // be accepted.
  const HealthStandIn service(tapro_health("2.1.0"));
  const std::string address = "127.0.0.1:" + std::to_string(service.port());
  EXPECT_EQ(chooser_.choose({{"mode", "another_computer"}, {"address", address}}),
            CommandOutcome::resolve(json({{"url", service.url()}}).dump()));
  EXPECT_EQ(state_.current().mode, ServiceMode::another_computer);
  EXPECT_EQ(state_.current().url, service.url());
  // Reads the file back, since the resolved answer and the state alone would not show that the
  // choice was saved.
  EXPECT_EQ(read_service_setting(places().settings_file), ServiceSetting::at(service.url()));
}

TEST_F(Chooser, RefusesWithTheWordsTheScreenShows) {
  const HealthStandIn newer(tapro_health("3.0.0"));
  const HealthStandIn other(R"({"status":"ok"})");
  const std::string newer_address = "127.0.0.1:" + std::to_string(newer.port());
  // The cases fail at different stages: 3.0.0, the foreign answer and the dead port at the probe,
  // "a b" and the missing address at parsing, this_computer at starting the service, and
  // "elsewhere" at the mode.
  const struct {
    json arguments;
    std::string words;
  } cases[] = {
      {{{"mode", "another_computer"}, {"address", newer_address}},
       "That Tapro service is version 3.0.0; this till needs 2.x"},
      {{{"mode", "another_computer"}, {"address", other.url()}},
       "That address is not a Tapro service"},
      {{{"mode", "another_computer"}, {"address", "127.0.0.1:1"}},
       "Nothing answers at 127.0.0.1:1"},
      {{{"mode", "another_computer"}, {"address", "a b"}},
       "Enter the service's address, like 192.168.1.10 or 192.168.1.10:3000"},
      {{{"mode", "another_computer"}},
       "Enter the service's address, like 192.168.1.10 or 192.168.1.10:3000"},
      {{{"mode", "this_computer"}},
       "Tapro could not start its own service: tapro-service is not installed (install the "
       "tapro package again)"},
      {{{"mode", "elsewhere"}},
       "command choose_service needs the argument mode as this_computer or another_computer"},
  };
  // All cases share one chooser, so the checks after the loop cover every refusal together.
  for (const auto& [arguments, words] : cases) {
    EXPECT_EQ(chooser_.choose(arguments), CommandOutcome::reject(words)) << arguments;
  }
  // Still at its first value, so no refusal has set the state, not even to the address it already
  // had.
  EXPECT_EQ(state_.current().generation, 0u);
  EXPECT_FALSE(std::filesystem::exists(places().settings_file));
}

TEST_F(Chooser, AManagedTillKeepsItsService) {
  // This service would pass the probe, so the refusal can only come from the managed mode.
  const HealthStandIn service(tapro_health("2.4.7"));
  ServiceState managed(ServiceMode::managed, "http://10.0.0.2:3000");
  ServiceChooser chooser(managed, places(), "2.4.7");
  EXPECT_EQ(chooser.choose({{"mode", "another_computer"}, {"address", service.url()}}),
            CommandOutcome::reject("This till's service is set by its administrator"));
  // Checked besides the answer because the mode must also keep the administrator's address from
  // being replaced.
  EXPECT_EQ(managed.current().url, "http://10.0.0.2:3000");
}

}  // namespace
}  // namespace tapro::shell
