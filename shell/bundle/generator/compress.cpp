#include "compress.h"

#include <sodium.h>

#include "http/brotli_encode.h"

namespace tapro::bundle {
namespace {

// The best quality shrinks text the most but runs at about a megabyte per
// second; large files are mostly installers and images that are compressed
// already, so a fast level keeps a rebuild with them quick.
constexpr std::size_t kLargeFileBytes = 1024 * 1024;
constexpr int kSmallFileQuality = BROTLI_MAX_QUALITY;
constexpr int kLargeFileQuality = 5;

}  // namespace

std::string brotli_compress(std::string_view contents) {
  const int quality = contents.size() < kLargeFileBytes ? kSmallFileQuality : kLargeFileQuality;
  return brotli_encode(contents, quality, BROTLI_MAX_WINDOW_BITS, BROTLI_MODE_GENERIC);
}

std::string script_hash(std::string_view contents) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(contents.data()),
                     contents.size());
  char base64[sodium_base64_ENCODED_LEN(sizeof digest, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(base64, sizeof base64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
  return std::string("'sha256-") + base64 + "'";
}

}  // namespace tapro::bundle
