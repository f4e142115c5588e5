#include "bundle/asset_bundle.h"

#include <brotli/decode.h>

#include "bundle/key_hash.h"

namespace tapro::bundle {

const BundleEntry* AssetBundle::find(std::string_view key) const {
  const std::size_t size = table_.entries.size();
  if (size == 0) return nullptr;
  const std::uint32_t seed = table_.seeds[key_hash(key, 0) % size];
  const BundleEntry& entry = table_.entries[key_hash(key, seed) % size];
  return entry.key == key ? &entry : nullptr;
}

std::span<const unsigned char> AssetBundle::stream(const BundleEntry& entry) const {
  return {table_.blob + entry.offset, entry.compressed_size};
}

std::optional<std::string> AssetBundle::get(std::string_view key) const {
  const BundleEntry* entry = find(key);
  if (entry == nullptr) return std::nullopt;
  const auto encoded = stream(*entry);
  std::string decoded(entry->original_size, '\0');
  std::size_t decoded_size = decoded.size();
  // One call with the exact room: a stream that needs more fails here, and one
  // that ends early shows up as a short size.
  const auto result = BrotliDecoderDecompress(encoded.size(), encoded.data(), &decoded_size,
                                              reinterpret_cast<std::uint8_t*>(decoded.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded_size != entry->original_size) {
    return std::nullopt;
  }
  return decoded;
}

}  // namespace tapro::bundle
