#include "compress.h"

#include <brotli/encode.h>
#include <sodium.h>

#include <stdexcept>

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
  std::string encoded(BrotliEncoderMaxCompressedSize(contents.size()), '\0');
  std::size_t encoded_size = encoded.size();
  if (!BrotliEncoderCompress(quality, BROTLI_MAX_WINDOW_BITS, BROTLI_MODE_GENERIC, contents.size(),
                             reinterpret_cast<const std::uint8_t*>(contents.data()), &encoded_size,
                             reinterpret_cast<std::uint8_t*>(encoded.data()))) {
    throw std::runtime_error("brotli could not compress a file");
  }
  encoded.resize(encoded_size);
  return encoded;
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
