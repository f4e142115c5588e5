/*
 * Tests how the shell settles on a service. A setting goes to a JSON file and must come back
 * equal, and starting_choice takes the flag first, then the variable, then that file. ServiceState
 * then holds the mode and URL in force and counts changes. The fixture gives each test a fresh
 * temporary folder, so no test sees another's file.
 */
#include "service/service_choice.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temporary_folder.h"

namespace tapro::shell {
namespace {

using tapro::testing::TemporaryFolder;

class ServiceChoice : public ::testing::Test {
 protected:
  // The two folders do not exist at first, so write_service_setting has to create them when a test
  // calls it before write_text.
  std::filesystem::path file() const {
    return folder_.path() / "config" / "tapro" / "settings.json";
  }
  void write_text(const std::string& text) const {
    std::filesystem::create_directories(file().parent_path());
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // test reads it.
    std::ofstream(file()) << text;
  }

  TemporaryFolder folder_;
};

TEST_F(ServiceChoice, SettingsFileKeepsEitherChoice) {
  EXPECT_EQ(read_service_setting(file()), std::nullopt);
  for (const ServiceSetting& setting :
       {ServiceSetting::own(), ServiceSetting::at("http://192.168.1.10:3000")}) {
    write_service_setting(file(), setting);
    EXPECT_EQ(read_service_setting(file()), setting);
  }
  // The file now holds the second setting alone, because each write replaces the one before.
  std::ifstream in(file());
  const auto saved = nlohmann::json::parse(in);
  EXPECT_EQ(saved,
            nlohmann::json({{"service", "another_computer"}, {"url", "http://192.168.1.10:3000"}}));
}

TEST_F(ServiceChoice, SettingsFileWithoutAValidChoiceIsUnset) {
  // Each text breaks at a different point: parsing, the type of the whole, the service's type or
  // name, then the url. The last one needs the x delimiter because its own )" would end a plain
  // raw string.
  for (const char* text :
       {"", "not json", "[]", R"({"service": 5})", R"({"service": "somewhere"})",
        R"({"service": "another_computer"})", R"({"service": "another_computer", "url": 7})",
        R"x({"service": "another_computer", "url": "javascript:alert(1)"})x"}) {
    write_text(text);
    EXPECT_EQ(read_service_setting(file()), std::nullopt) << text;
  }
}

TEST_F(ServiceChoice, FlagWinsOverVariableOverFile) {
  write_service_setting(file(), ServiceSetting::at("http://192.168.1.10:3000"));
  const auto from_file = starting_choice(std::nullopt, std::nullopt, file());
  EXPECT_EQ(from_file.mode, ServiceMode::another_computer);
  EXPECT_EQ(from_file.setting->url, "http://192.168.1.10:3000");

  const auto from_variable = starting_choice(std::nullopt, "this-computer", file());
  EXPECT_EQ(from_variable.mode, ServiceMode::managed);
  EXPECT_TRUE(from_variable.setting->this_computer);

  const auto from_flag = starting_choice("10.0.0.2:4000", "this-computer", file());
  // Managed tells that the choice came from the flag or variable, not that the service runs here:
  // this one is at 10.0.0.2.
  EXPECT_EQ(from_flag.mode, ServiceMode::managed);
  EXPECT_EQ(from_flag.setting->url, "http://10.0.0.2:4000");
  // Managed choices are never written to the file.
  EXPECT_EQ(read_service_setting(file())->url, "http://192.168.1.10:3000");

  EXPECT_EQ(starting_choice(std::nullopt, std::nullopt, folder_.path() / "none.json").mode,
            ServiceMode::unset);
}

TEST_F(ServiceChoice, RefusesAFlagOrVariableWithoutAnAddress) {
  // An empty variable counts as given, so it is refused instead of falling through to the file.
  for (const auto& [flag, variable, named] :
       {std::tuple<std::optional<std::string>, std::optional<std::string>, std::string>{
            "this_computer", std::nullopt, "--service"},
        {std::nullopt, "", "TAPRO_SERVICE"}}) {
    try {
      starting_choice(flag, variable, file());
      // Reached only when nothing was thrown; it records the failure and lets the loop go on to
      // the next pair.
      ADD_FAILURE() << named << " was taken";
    } catch (const std::invalid_argument& error) {
      EXPECT_TRUE(std::string(error.what()).starts_with(named + " needs this-computer"))
          << error.what();
    }
  }
}

TEST_F(ServiceChoice, StateCountsItsChanges) {
  ServiceState state;
  EXPECT_EQ(state.current().mode, ServiceMode::unset);
  EXPECT_EQ(state.current().url, "");
  state.set(ServiceMode::another_computer, "http://10.0.0.2:3000");
  const auto now = state.current();
  EXPECT_EQ(now.url, "http://10.0.0.2:3000");
  EXPECT_EQ(now.generation, 1u);
  EXPECT_EQ(mode_name(now.mode), "another_computer");
}

}  // namespace
}  // namespace tapro::shell
