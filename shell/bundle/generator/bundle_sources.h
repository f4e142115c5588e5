// Writes a generated bundle as sources for the build: the blob of compressed
// streams, an assembler file that embeds it, and the table in C++.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "perfect_hash.h"

namespace tapro::bundle {

struct GeneratedEntry {
  std::string key;
  std::uint64_t offset;
  std::uint64_t compressed_size;
  std::uint64_t original_size;
};

struct GeneratedBundle {
  std::string name;  // names the symbols and files, so several bundles can coexist
  std::vector<GeneratedEntry> entries;
  PerfectHash hash;  // over the keys of `entries`, in that order
  std::string blob;
  std::vector<std::string> script_hashes;
};

// Writes NAME_bundle.bin, NAME_bundle_blob.S, NAME_bundle.cpp and
// bundle/NAME_bundle.h into `folder`.
void write_bundle_sources(const GeneratedBundle& bundle, const std::filesystem::path& folder);

}  // namespace tapro::bundle
