/*
 * Keeps the current digits behind a mutex: issuing replaces them, matching compares with them, and
 * using them up empties the optional, so nothing matches until the next issue.
 */
#include "setup/setup_code.h"

#include <sodium.h>

namespace tapro {
namespace {

constexpr std::size_t kDigits = 8;

std::string digits_of(const std::string& sent) {
  std::string digits;
  for (const char c : sent) {
    // Separators are dropped wherever they stand, so "1234-5678" and "1234 5678" both become the
    // stored form "12345678".
    if (c != '-' && c != ' ') digits += c;
  }
  return digits;
}

}  // namespace

std::string SetupCode::issue() {
  std::string digits;
  for (std::size_t n = 0; n < kDigits; ++n) {
    digits += static_cast<char>('0' + randombytes_uniform(10));
  }
  const std::lock_guard lock(mutex_);
  digits_ = digits;
  return digits.substr(0, kDigits / 2) + "-" + digits.substr(kDigits / 2);
}

// The lengths are compared first because sodium_memcmp reads the same number of bytes from both
// strings.
bool SetupCode::matches(const std::string& sent) const {
  const std::string digits = digits_of(sent);
  const std::lock_guard lock(mutex_);
  // Compared in constant time, so the answer's timing gives no digit away.
  return digits_ && digits.size() == digits_->size() &&
         sodium_memcmp(digits.data(), digits_->data(), digits.size()) == 0;
}

void SetupCode::use_up() {
  const std::lock_guard lock(mutex_);
  digits_.reset();
}

bool setup_needed(Database& database) {
  return database.query("SELECT 1 FROM businesses LIMIT 1").empty();
}

// Each call while no business exists replaces the code issued before it.
std::optional<std::string> setup_code_announcement(Database& database, SetupCode& code) {
  if (!setup_needed(database)) return std::nullopt;
  return "Set-up code for the first business: " + code.issue();
}

}  // namespace tapro
