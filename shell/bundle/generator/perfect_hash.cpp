/*
 * Gives each key its own slot in a table exactly as large as the key set. Keys are grouped by
 * their hash under seed 0, and the groups, largest first, try seeds from 1 upward until all their
 * members land on distinct free slots. A placed group never moves, and ties keep bucket order, so
 * the same key list gives the same table.
 */
#include "perfect_hash.h"

#include <algorithm>
#include <stdexcept>

#include "bundle/key_hash.h"

namespace tapro::bundle {

PerfectHash build_perfect_hash(const std::vector<std::string>& keys) {
  const std::size_t size = keys.size();
  PerfectHash result{std::vector<std::uint32_t>(size, 0), std::vector<std::size_t>(size, 0)};
  if (size == 0) return result;

  std::vector<std::vector<std::size_t>> buckets(size);
  for (std::size_t i = 0; i < size; ++i) buckets[key_hash(keys[i], 0) % size].push_back(i);
  std::vector<std::size_t> order(size);
  for (std::size_t i = 0; i < size; ++i) order[i] = i;
  // Crowded buckets first, while most slots are still free.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return buckets[a].size() > buckets[b].size();
  });

  std::vector<bool> taken(size, false);
  for (const std::size_t bucket : order) {
    const auto& members = buckets[bucket];
    // The order is by falling size, so all remaining buckets are empty too and keep seed 0.
    if (members.empty()) break;
    for (std::uint32_t seed = 1;; ++seed) {
      // The 32-bit seed has wrapped: equal keys collide under every seed.
      if (seed == 0) throw std::runtime_error("no perfect hash found; are two keys equal?");
      std::vector<std::size_t> chosen;
      for (const std::size_t key : members) {
        const std::size_t slot = key_hash(keys[key], seed) % size;
        if (taken[slot] || std::find(chosen.begin(), chosen.end(), slot) != chosen.end()) break;
        chosen.push_back(slot);
      }
      // Some member collided; `taken` is still untouched, so the next seed starts afresh.
      if (chosen.size() != members.size()) continue;
      result.seeds[bucket] = seed;
      for (std::size_t i = 0; i < members.size(); ++i) {
        taken[chosen[i]] = true;
        result.slots[members[i]] = chosen[i];
      }
      break;
    }
  }
  return result;
}

}  // namespace tapro::bundle
