// Looks up web assets compiled into the executable. Keys are paths with a
// leading '/', compared exactly. A lookup costs two hashes and one comparison;
// getting an asset decompresses it into a fresh buffer every time.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "bundle/bundle_table.h"

namespace tapro::bundle {

class AssetBundle {
 public:
  explicit AssetBundle(const BundleTable& table) : table_(table) {}

  // The entry of `key`, or null when the key is not in the table.
  const BundleEntry* find(std::string_view key) const;

  // The decompressed bytes of `key`, or nothing when the key is unknown or its
  // stored stream does not decompress to the recorded size.
  std::optional<std::string> get(std::string_view key) const;

  // The compressed stream of an entry.
  std::span<const unsigned char> stream(const BundleEntry& entry) const;

  std::span<const BundleEntry> entries() const { return table_.entries; }
  std::span<const std::string_view> script_hashes() const { return table_.script_hashes; }

 private:
  const BundleTable& table_;
};

}  // namespace tapro::bundle
