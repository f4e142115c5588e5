/*
 * Runs the two command-line programs as child processes and checks their exit codes and what they
 * write to each output stream. Expected pages, policies and counts are computed from the same web
 * bundle the tool is expected to hold, so these tests keep working when page contents change.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "bundle/asset_bundle.h"
#include "bundle/web_bundle.h"
#include "http/content_type.h"
#include "page_policy.h"
#include "support/child_process.h"

namespace tapro::bundle {
namespace {

TEST(BundleTool, ServePrintsHeadersToStandardErrorAndTheBodyToStandardOutput) {
  // The query is dropped and "/login" is expected to match no file, so the index page comes back.
  testing::ChildProcess tool(TAPRO_BUNDLE_TOOL, {"serve", "tapro://localhost/login?next=1"});
  // Read before waiting: a large page would fill the pipe and stall the tool.
  const std::string page = AssetBundle(web_bundle_table()).get("/index.html").value();
  EXPECT_EQ(tool.read_rest(), page);
  EXPECT_EQ(tool.read_error_output(),
            "200\nContent-Type: " + std::string(content_type_for("/index.html")) +
                "\nAccess-Control-Allow-Origin: tapro://localhost\nContent-Security-Policy: " +
                site::page_policy(page, {}, "'self'") + "\n");
  EXPECT_EQ(tool.wait(), 0);
}

TEST(BundleTool, ListNamesEveryEntryAndTheSharedOnes) {
  testing::ChildProcess tool(TAPRO_BUNDLE_TOOL, {"list"});
  const std::string listing = tool.read_rest();
  EXPECT_EQ(tool.wait(), 0);
  // In a listing row the key is followed by a tab and its compressed size.
  EXPECT_NE(listing.find("/favicon.ico\t"), std::string::npos);
  // This text appears in the row of another key that has the same stream offset, so it needs a
  // byte-identical copy of that icon in the web bundle.
  EXPECT_NE(listing.find("shares /icons/icon.svg"), std::string::npos);
  const auto count = AssetBundle(web_bundle_table()).entries().size();
  EXPECT_NE(listing.find(std::to_string(count) + " entries"), std::string::npos);
}

// Help that was asked for is output and success; a wrong invocation is an
// error, so scripts and make notice it.
TEST(BundlePrograms, HelpGoesToStandardOutputAndMistakesToStandardError) {
  struct Invocation {
    std::string program;
    std::vector<std::string> arguments;
    int exit_code;
  };
  // Help counts only as the sole argument, so "list --help" and "--help list" are both errors. The
  // generator's two-argument case is one short of the three it needs and ends before any folder is
  // read.
  const std::vector<Invocation> cases{
      {TAPRO_BUNDLE_TOOL, {"--help"}, 0},
      {TAPRO_BUNDLE_TOOL, {"-h"}, 0},
      {TAPRO_BUNDLE_TOOL, {}, 2},
      {TAPRO_BUNDLE_TOOL, {"serve"}, 2},
      {TAPRO_BUNDLE_TOOL, {"list", "--help"}, 2},
      {TAPRO_BUNDLE_TOOL, {"--help", "list"}, 2},
      {TAPRO_BUNDLE_TOOL, {"--bogus"}, 2},
      {TAPRO_BUNDLE_GENERATOR, {"--help"}, 0},
      {TAPRO_BUNDLE_GENERATOR, {"-h"}, 0},
      {TAPRO_BUNDLE_GENERATOR, {}, 2},
      {TAPRO_BUNDLE_GENERATOR, {"web", "www"}, 2},
  };
  for (const auto& [program, arguments, exit_code] : cases) {
    const std::string name = std::filesystem::path(program).filename();
    SCOPED_TRACE(name + " " + ::testing::PrintToString(arguments));
    testing::ChildProcess tool(program, arguments);
    const std::string output = tool.read_rest();
    const std::string errors = tool.read_error_output();
    EXPECT_EQ(tool.wait(), exit_code);
    // The exit code selects the stream that must carry the usage text; the other one must stay
    // empty.
    EXPECT_TRUE((exit_code == 0 ? output : errors).starts_with("usage: " + name + " "));
    EXPECT_EQ(exit_code == 0 ? errors : output, "");
  }
}

}  // namespace
}  // namespace tapro::bundle
