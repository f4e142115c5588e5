// One brotli stream of some bytes, at the settings the caller chooses: the
// service compresses answers with it, and the bundle generator the files of
// the web folder.
#pragma once

#include <brotli/encode.h>

#include <string>
#include <string_view>

namespace tapro {

std::string brotli_encode(std::string_view contents, int quality, int window_bits,
                          BrotliEncoderMode mode);

}  // namespace tapro
