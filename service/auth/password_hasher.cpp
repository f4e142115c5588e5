/*
 * Hashes and checks passwords with libsodium. New hashes use the cost given to the constructor,
 * while verify takes cost and salt from the stored string, so older hashes still match.
 */
#include "auth/password_hasher.h"

#include <sodium.h>

#include <stdexcept>

namespace tapro {

HashCost HashCost::interactive() { return {2, std::size_t{19} * 1024 * 1024}; }

HashCost HashCost::lowest_for_tests() {
  return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

PasswordHasher::PasswordHasher(HashCost cost) : cost_(cost) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
  // Comes after sodium_init, which the random generator and hashing rely on, and uses this
  // hasher's own cost, so verify_nothing takes as long as checking a current hash.
  decoy_hash_ = hash(generate_password());
}

std::string PasswordHasher::hash(const std::string& password) const {
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost_.operations,
                            cost_.memory_bytes, crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("out of memory while hashing a password");
  }
  return out;
}

bool PasswordHasher::verify(const std::string& hash, const std::string& password) const {
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

bool PasswordHasher::needs_rehash(const std::string& hash) const {
  // A string libsodium can't parse gives -1, which also counts as needing a new hash.
  return crypto_pwhash_str_needs_rehash(hash.c_str(), cost_.operations, cost_.memory_bytes) != 0;
}

void PasswordHasher::verify_nothing(const std::string& password) const {
  verify(decoy_hash_, password);
}

std::string generate_password() {
  static constexpr char kAlphabet[] = "abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::string password;
  for (int index = 0; index < 16; ++index) {
    // sizeof includes the closing NUL, hence the minus one; randombytes_uniform picks each
    // character with equal chance, which a plain modulo would not.
    password += kAlphabet[randombytes_uniform(sizeof kAlphabet - 1)];
  }
  return password;
}

}  // namespace tapro
