// The hash behind the bundle's perfect hash. The generator and the run-time
// lookup must agree on it bit for bit, so both include this one definition.
#pragma once

#include <cstdint>
#include <string_view>

namespace tapro::bundle {

// FNV-1a over the key, started from a seed and finished with a 64-bit mixer so
// that the low bits, which the table indexes with, depend on every byte.
constexpr std::uint64_t key_hash(std::string_view key, std::uint32_t seed) {
  std::uint64_t hash = 14695981039346656037ull ^ (seed * 0x9E3779B97F4A7C15ull);
  for (const char c : key) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  hash ^= hash >> 29;
  hash *= 0xBF58476D1CE4E5B9ull;
  return hash ^ (hash >> 32);
}

}  // namespace tapro::bundle
