// Passwords are kept as argon2id hashes (libsodium's string form, which
// carries its own cost, so hashes made at any cost verify later).
// Production uses 19 MiB and two passes, the least OWASP recommends for
// argon2id: a sign-in waits on it, about 50 ms here. Tests may lower the cost
// through the constructor only; there is no flag to weaken it.
#pragma once

#include <cstddef>
#include <string>

namespace tapro {

struct HashCost {
  unsigned long long operations;
  std::size_t memory_bytes;

  static HashCost interactive();
  static HashCost lowest_for_tests();
};

class PasswordHasher {
 public:
  explicit PasswordHasher(HashCost cost);

  std::string hash(const std::string& password) const;
  bool verify(const std::string& hash, const std::string& password) const;
  // Whether `hash` was made at another cost than this hasher's, so that a
  // sign-in that has just checked it should keep a new one.
  bool needs_rehash(const std::string& hash) const;
  // Spends the time of one verification, so a sign-in with an unknown user
  // name takes as long as one with a wrong password.
  void verify_nothing(const std::string& password) const;

 private:
  HashCost cost_;
  std::string decoy_hash_;
};

// A new random password for generated accounts: 16 characters, no look-alikes.
std::string generate_password();

}  // namespace tapro
