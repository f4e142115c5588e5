/*
 * Checks how command-line flags are resolved against one small table of specs. Each test hands
 * arguments to parse(), which adds a program name and calls Flags::parse, then reads the result by
 * flag name. Environment variables belong to the whole process, so tests that set them also unset
 * them before they end.
 */
#include "cli/flags.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>

namespace tapro {
namespace {

// After the name, variable, default and help text, the first boolean marks a flag that takes
// several values and the second a switch that takes none.
const std::array<FlagSpec, 4> kSpecs{{
    {"listen", "TAPRO_TEST_LISTEN", "127.0.0.1:1", "where"},
    {"origin", "TAPRO_TEST_ORIGINS", "a,b", "who", true},
    {"demo", "", "", "demo data", false, true},
    {"quiet", "TAPRO_TEST_QUIET", "", "say less", false, true},
}};

Flags parse(std::vector<const char*> arguments) {
  // Stands in for argv[0], which is not read as an argument.
  arguments.insert(arguments.begin(), "program");
  return Flags::parse(kSpecs, static_cast<int>(arguments.size()), arguments.data());
}

TEST(Flags, ValuesComeFromArgumentsThenEnvironmentThenDefault) {
  unsetenv("TAPRO_TEST_LISTEN");
  unsetenv("TAPRO_TEST_ORIGINS");
  EXPECT_EQ(parse({}).value("listen"), "127.0.0.1:1");
  EXPECT_EQ(parse({}).values("origin"), (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(parse({}).is_set("demo"));

  setenv("TAPRO_TEST_LISTEN", "0.0.0.0:2", 1);
  // The empty entry between the commas is dropped, leaving x and y.
  setenv("TAPRO_TEST_ORIGINS", "x,,y", 1);
  EXPECT_EQ(parse({}).value("listen"), "0.0.0.0:2");
  EXPECT_EQ(parse({}).values("origin"), (std::vector<std::string>{"x", "y"}));

  // Both variables are still set here. The origins given replace x and y instead of joining them,
  // and both ways of writing a value are accepted.
  const Flags given = parse({"--listen", "1.2.3.4:5", "--origin=o1", "--origin", "o2", "--demo"});
  EXPECT_EQ(given.value("listen"), "1.2.3.4:5");
  EXPECT_EQ(given.values("origin"), (std::vector<std::string>{"o1", "o2"}));
  EXPECT_TRUE(given.is_set("demo"));
  unsetenv("TAPRO_TEST_LISTEN");
  unsetenv("TAPRO_TEST_ORIGINS");
}

TEST(Flags, ASwitchsVariableSaysYesOrNoAndNothingElse) {
  struct Case {
    const char* value;
    bool set;
  };
  for (const Case& given :
       {Case{"1", true}, Case{"on", true}, Case{"0", false}, Case{"off", false}, Case{"", false}}) {
    setenv("TAPRO_TEST_QUIET", given.value, 1);
    EXPECT_EQ(parse({}).is_set("quiet"), given.set) << given.value;
  }
  setenv("TAPRO_TEST_QUIET", "maybe", 1);
  // Parsing itself throws, before anyone asks for the switch.
  EXPECT_THROW(parse({}), std::invalid_argument);
  setenv("TAPRO_TEST_QUIET", "0", 1);
  EXPECT_TRUE(parse({"--quiet"}).is_set("quiet")) << "the flag wins over its variable";
  unsetenv("TAPRO_TEST_QUIET");
}

TEST(Flags, LaterValueOfASingleFlagWins) {
  EXPECT_EQ(parse({"--listen=a:1", "--listen=b:2"}).value("listen"), "b:2");
}

TEST(Flags, RejectsWhatItCannotUnderstand) {
  const std::vector<std::pair<std::vector<const char*>, std::string>> cases{
      {{"--port", "1"}, "unknown option --port"},
      {{"--listen"}, "--listen needs a value"},
      {{"--demo=yes"}, "--demo takes no value"},
      {{"stray"}, "unexpected argument \"stray\""},
  };
  for (const auto& [arguments, message] : cases) {
    try {
      parse(arguments);
      // Reached only if parse() didn't throw.
      ADD_FAILURE() << "accepted " << message;
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
    }
  }
}

TEST(Flags, UsageListsEveryFlagWithDefaultAndVariable) {
  const std::string text = usage_text("prog", "Does things.", kSpecs);
  EXPECT_NE(text.find("--listen VALUE"), std::string::npos);
  EXPECT_NE(text.find("(default: 127.0.0.1:1)"), std::string::npos);
  EXPECT_NE(text.find("[env TAPRO_TEST_LISTEN]"), std::string::npos);
  EXPECT_NE(text.find("--demo "), std::string::npos);
}

}  // namespace
}  // namespace tapro
