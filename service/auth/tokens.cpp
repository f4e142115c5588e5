/*
 * Makes random tokens, hashes text and reads the token out of an Authorization header, using
 * libsodium for the randomness, the hash and the hex.
 */
#include "auth/tokens.h"

#include <sodium.h>

#include <array>

namespace tapro {
namespace {

std::string to_hex(const unsigned char* bytes, std::size_t size) {
  // sodium_bin2hex also writes a closing zero byte: 32 bytes need 65 characters, and the last is
  // then dropped to leave 64.
  std::string hex(size * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, size);
  hex.pop_back();
  return hex;
}

}  // namespace

std::string new_token() {
  std::array<unsigned char, 32> bytes;
  randombytes_buf(bytes.data(), bytes.size());
  return to_hex(bytes.data(), bytes.size());
}

std::string sha256_hex(std::string_view text) {
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest;
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(text.data()),
                     text.size());
  return to_hex(digest.data(), digest.size());
}

std::string bearer_token(std::string_view authorization) {
  constexpr std::string_view kScheme = "Bearer ";
  if (authorization.size() <= kScheme.size()) return {};
  // The scheme matches in either case, so "bearer abc" gives "abc"; "Bearer " with nothing after
  // it has already been answered with empty.
  for (std::size_t index = 0; index < kScheme.size(); ++index) {
    if (std::tolower(authorization[index]) != std::tolower(kScheme[index])) return {};
  }
  return std::string(authorization.substr(kScheme.size()));
}

}  // namespace tapro
