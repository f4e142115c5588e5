/*
 * Compresses a whole buffer into one brotli stream in a single call, and throws std::runtime_error
 * when that fails.
 */
#include "http/brotli_encode.h"

#include <cstdint>
#include <stdexcept>

namespace tapro {

std::string brotli_encode(std::string_view contents, int quality, int window_bits,
                          BrotliEncoderMode mode) {
  std::size_t size = BrotliEncoderMaxCompressedSize(contents.size());
  if (size == 0) throw std::runtime_error("the contents are too large for brotli");
  std::string encoded(size, '\0');
  // `size` goes in as the room in the buffer and comes back as the bytes written, to which the
  // string is cut.
  if (!BrotliEncoderCompress(quality, window_bits, mode, contents.size(),
                             reinterpret_cast<const std::uint8_t*>(contents.data()), &size,
                             reinterpret_cast<std::uint8_t*>(encoded.data()))) {
    throw std::runtime_error("brotli could not compress");
  }
  encoded.resize(size);
  return encoded;
}

}  // namespace tapro
