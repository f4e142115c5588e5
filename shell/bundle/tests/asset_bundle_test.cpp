/*
 * Checks lookup, stream sharing and decompression against a small generated bundle, then failure
 * handling against a table built by hand. The first group shares one bundle that is never
 * modified. The second copies real streams out of it, damages one, understates the size of
 * another, and searches for seeds that make all three keys findable, so that a miss in those tests
 * comes from the data and not from the lookup.
 */
#include "bundle/asset_bundle.h"

#include <gtest/gtest.h>

#include <array>

#include "bundle/fixture_bundle.h"
#include "bundle/serve_request.h"

namespace tapro::bundle {
namespace {

// Built on first use and kept for the whole run, so entry addresses can be compared between calls.
const AssetBundle& fixture() {
  static const AssetBundle bundle(fixture_bundle_table());
  return bundle;
}

// The fallback text tells an absent file from an empty one, as both would otherwise read as "".
std::string get_or(const AssetBundle& bundle, std::string_view key, std::string_view missing) {
  return bundle.get(key).value_or(std::string(missing));
}

TEST(AssetBundle, PerfectHashAnswersEveryKeyAndNoOther) {
  ASSERT_EQ(fixture().entries().size(), 14u);
  for (const auto& entry : fixture().entries()) {
    // Comparing addresses shows that the lookup returns the table's own entry, not merely one with
    // an equal key.
    EXPECT_EQ(fixture().find(entry.key), &entry) << entry.key;
    const std::string key(entry.key);
    std::string upper = key;
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Any string hashes to some slot, so only a comparison with the key stored there can turn
    // these near misses away.
    for (const std::string& near_miss :
         {key + "x", key.substr(0, key.size() - 1), key.substr(1), upper, key + "/"}) {
      EXPECT_EQ(fixture().find(near_miss), nullptr) << near_miss;
    }
  }
  // Installers under downloads/ and source maps never travel in the bundle.
  for (const char* other : {"", "/", "index.html", "/icons", "/missing.html",
                            "/downloads/tapro_1.0_amd64.deb", "/api/download.js.map"}) {
    EXPECT_EQ(fixture().find(other), nullptr) << other;
  }
}

TEST(AssetBundle, StoresSharedContentsOnce) {
  const auto& bundle = fixture();
  EXPECT_EQ(bundle.find("/icon.svg")->offset, bundle.find("/icons/icon.svg")->offset);
  EXPECT_EQ(bundle.find("/favicon.ico")->offset, bundle.find("/icons/Tapro.ico")->offset);
  EXPECT_NE(bundle.find("/admin.html")->offset, bundle.find("/terms.html")->offset);
  // The explicit length 7 keeps the NUL bytes; without it the string would end at the first one
  // and be empty.
  EXPECT_EQ(get_or(bundle, "/favicon.ico", "?"), std::string("\0\0\1\0ico", 7));
}

TEST(AssetBundle, KeepsHiddenAndEmptyFiles) {
  EXPECT_EQ(get_or(fixture(), "/.hosting/project.json", "?"), "{\"project\":\"record\"}\n");
  EXPECT_EQ(get_or(fixture(), "/.hidden notes.txt", "?"), "notes\n");
  EXPECT_EQ(get_or(fixture(), "/empty.txt", "?"), "");
}

TEST(AssetBundle, HashesEveryScriptForAPolicy) {
  ASSERT_EQ(fixture().script_hashes().size(), 1u);
  // SHA-256 of api/download.js, as `openssl dgst -sha256 -binary | base64` gives it.
  EXPECT_EQ(fixture().script_hashes()[0], "'sha256-jIKp+8TSXRSYITCfitKlfsSWZdU7J/s5KE4xRgP50+g='");
}

// A hand-made table whose "/broken.html" stream is damaged and whose
// "/long.html" decodes to more bytes than recorded.
class DamagedBundle : public ::testing::Test {
 protected:
  DamagedBundle() {
    const AssetBundle& source = fixture();
    const auto index_entry = *source.find("/index.html");
    const auto index_stream = source.stream(index_entry);
    blob_.assign(index_stream.begin(), index_stream.end());
    const auto admin_stream = source.stream(*source.find("/admin.html"));
    std::vector<unsigned char> broken(admin_stream.begin(), admin_stream.end());
    // XOR with a nonzero value is sure to change the byte.
    broken[broken.size() / 2] ^= 0x5A;
    const std::uint64_t broken_offset = blob_.size();
    blob_.insert(blob_.end(), broken.begin(), broken.end());

    const std::array<std::string_view, 3> keys{"/index.html", "/broken.html", "/long.html"};
    // The first and third entries share the intact stream at offset 0; only the recorded size
    // differs, by one byte, so "/long.html" fails on its length alone.
    entries_ = {BundleEntry{keys[0], 0, index_stream.size(), index_entry.original_size},
                BundleEntry{keys[1], broken_offset, broken.size(), 36},
                BundleEntry{keys[2], 0, index_stream.size(), index_entry.original_size - 1}};
    // Three keys, three slots: find the seeds the slow way, for a tiny table.
    for (std::uint32_t a = 0; a < 64 && !solved(); ++a) {
      // Each loop condition calls solved(), so the search stops with the working seeds still in
      // seeds_. If all 64 * 64 * 64 combinations fail, SetUp reports it.
      for (std::uint32_t b = 0; b < 64 && !solved(); ++b) {
        for (std::uint32_t c = 0; c < 64 && !solved(); ++c) seeds_ = {a, b, c};
      }
    }
  }

  bool solved() const {
    const BundleTable table{entries_, seeds_, blob_.data(), {}};
    const AssetBundle bundle(table);
    for (const auto& entry : entries_) {
      if (bundle.find(entry.key) == nullptr) return false;
    }
    return true;
  }

  AssetBundle bundle() const { return AssetBundle(table_); }

  std::vector<unsigned char> blob_;
  std::array<BundleEntry, 3> entries_;
  std::array<std::uint32_t, 3> seeds_{};
  // The spans point into the two arrays above, so those must be declared first, and they see what
  // the constructor assigns later. The blob pointer waits for SetUp, because blob_ may move its
  // storage while it grows.
  BundleTable table_{entries_, seeds_, nullptr, {}};

  void SetUp() override {
    ASSERT_TRUE(solved());
    table_.blob = blob_.data();
  }
};

TEST_F(DamagedBundle, StreamThatDoesNotDecompressCountsAsAbsent) {
  const AssetBundle damaged = bundle();
  EXPECT_TRUE(damaged.get("/index.html").has_value());
  EXPECT_FALSE(damaged.get("/broken.html").has_value());
  EXPECT_FALSE(damaged.get("/long.html").has_value());
}

TEST_F(DamagedBundle, ServingSkipsADamagedEntry) {
  const AssetBundle damaged = bundle();
  // "/broken" names no entry and "/broken.html" is damaged, so the answer falls through to
  // index.html with status 200.
  const AssetResponse response = serve_request(damaged, "tapro://localhost/broken");
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "<!doctype html><title>index</title>\n");
}

}  // namespace
}  // namespace tapro::bundle
