#include <gtest/gtest.h>

#include "bundle/asset_bundle.h"
#include "bundle/web_bundle.h"
#include "http/content_type.h"
#include "support/child_process.h"

namespace tapro::bundle {
namespace {

TEST(BundleTool, ServePrintsHeadersToStandardErrorAndTheBodyToStandardOutput) {
  testing::ChildProcess tool(TAPRO_BUNDLE_TOOL, {"serve", "tapro://localhost/login?next=1"});
  // Read before waiting: a large page would fill the pipe and stall the tool.
  EXPECT_EQ(tool.read_rest(), AssetBundle(web_bundle_table()).get("/index.html"));
  EXPECT_EQ(tool.read_error_output(),
            "200\nContent-Type: " + std::string(content_type_for("/index.html")) +
                "\nAccess-Control-Allow-Origin: tapro://localhost\n");
  EXPECT_EQ(tool.wait(), 0);
}

TEST(BundleTool, ListNamesEveryEntryAndTheSharedOnes) {
  testing::ChildProcess tool(TAPRO_BUNDLE_TOOL, {"list"});
  const std::string listing = tool.read_rest();
  EXPECT_EQ(tool.wait(), 0);
  EXPECT_NE(listing.find("/favicon.ico\t"), std::string::npos);
  EXPECT_NE(listing.find("shares /icons/Tapro.ico"), std::string::npos);
  const auto count = AssetBundle(web_bundle_table()).entries().size();
  EXPECT_NE(listing.find(std::to_string(count) + " entries"), std::string::npos);
}

TEST(BundleTool, UnknownCommandShowsUsage) {
  testing::ChildProcess tool(TAPRO_BUNDLE_TOOL, {"serve"});
  EXPECT_NE(tool.read_error_output().find("usage: tapro-bundle"), std::string::npos);
  EXPECT_EQ(tool.wait(), 2);
}

}  // namespace
}  // namespace tapro::bundle
