// Bearer tokens: 256 random bits as hex. Only their SHA-256 is stored, so a
// copy of the database gives no usable token.
#pragma once

#include <string>

namespace tapro {

std::string new_token();
std::string sha256_hex(std::string_view text);
inline std::string token_hash(const std::string& token) { return sha256_hex(token); }

// The token of "Authorization: Bearer TOKEN", or empty.
std::string bearer_token(std::string_view authorization);

}  // namespace tapro
