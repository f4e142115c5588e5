// The form of a bundle generated at build time: entries in perfect-hash slot
// order, one seed per hash bucket, and the compressed streams in one blob.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tapro::bundle {

struct BundleEntry {
  std::string_view key;
  // Where the entry's brotli stream lies in the blob; keys with byte-identical
  // contents share one stream.
  std::uint64_t offset;
  std::uint64_t compressed_size;
  std::uint64_t original_size;
};

struct BundleTable {
  // A key's bucket is key_hash(key, 0) % size; its slot is
  // key_hash(key, seeds[bucket]) % size, and entries[slot] holds it.
  std::span<const BundleEntry> entries;
  std::span<const std::uint32_t> seeds;
  const unsigned char* blob;
  // "'sha256-<base64>'" of every script file, for a page's script-src policy.
  std::span<const std::string_view> script_hashes;
};

}  // namespace tapro::bundle
