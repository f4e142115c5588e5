// Builds a perfect hash over a set of distinct keys by hash and displace: keys
// fall into buckets, and each bucket gets the first seed that sends all of its
// keys to slots still free.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tapro::bundle {

struct PerfectHash {
  std::vector<std::uint32_t> seeds;  // one per bucket; as many buckets as keys
  std::vector<std::size_t> slots;    // slots[i] is the slot of keys[i]
};

PerfectHash build_perfect_hash(const std::vector<std::string>& keys);

}  // namespace tapro::bundle
