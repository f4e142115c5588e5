// Build-time encodings of a file's bytes.
#pragma once

#include <string>
#include <string_view>

namespace tapro::bundle {

// One brotli stream of `contents`.
std::string brotli_compress(std::string_view contents);

// "'sha256-" + the Base64 of the SHA-256 of `contents` + "'", the form a
// content security policy's script-src accepts.
std::string script_hash(std::string_view contents);

}  // namespace tapro::bundle
