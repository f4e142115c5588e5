// The bundle built into the executable against the web folder it was made from.
#include "bundle/web_bundle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "bundle/asset_bundle.h"

namespace tapro::bundle {
namespace {

namespace fs = std::filesystem;

// Every file of the web folder but the installers under downloads/.
std::map<std::string, std::string> read_web_folder() {
  std::map<std::string, std::string> files;
  const fs::path root = TAPRO_WEB_FOLDER;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    if (!item.is_regular_file() || *item.path().lexically_relative(root).begin() == "downloads") {
      continue;
    }
    std::ostringstream contents;
    contents << std::ifstream(item.path(), std::ios::binary).rdbuf();
    files["/" + item.path().lexically_relative(root).generic_string()] = contents.str();
  }
  return files;
}

// The hosts and the bundle serve the web folder: the build keeps the source
// maps, which hold the client's whole source, out of it.
TEST(WebBundle, TheWebFolderHoldsNoSourceMap) {
  const fs::path root = TAPRO_WEB_FOLDER;
  ASSERT_TRUE(fs::exists(root / "app" / "app.js")) << "run `npm run build` first";
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    EXPECT_NE(item.path().extension(), ".map") << item.path();
  }
}

TEST(WebBundle, HoldsEveryFileOfTheWebFolderByteForByte) {
  const AssetBundle bundle(web_bundle_table());
  const auto files = read_web_folder();
  ASSERT_TRUE(files.contains("/index.html"));
  ASSERT_TRUE(files.contains("/icons/icon-32.png"));
  EXPECT_EQ(bundle.entries().size(), files.size()) << "rebuild after changing www/";
  std::map<std::string, std::uint64_t> offset_of_contents;
  for (const auto& [key, contents] : files) {
    const BundleEntry* entry = bundle.find(key);
    ASSERT_NE(entry, nullptr) << key << " is missing; rebuild after changing www/";
    EXPECT_EQ(bundle.get(key), contents) << key;
    // One stored stream per distinct contents.
    const auto [first, is_new] = offset_of_contents.try_emplace(contents, entry->offset);
    EXPECT_EQ(first->second, entry->offset) << key;
  }
  std::set<std::uint64_t> offsets;
  for (const auto& entry : bundle.entries()) offsets.insert(entry.offset);
  EXPECT_EQ(offsets.size(), offset_of_contents.size());
}

TEST(WebBundle, SharesTheIconCopies) {
  const AssetBundle bundle(web_bundle_table());
  EXPECT_EQ(bundle.find("/icon.svg")->offset, bundle.find("/icons/icon.svg")->offset);
}

}  // namespace
}  // namespace tapro::bundle
