// The one-time code that lets a set-up from another machine create the
// first business: someone who can read the server's start-up output is the
// one setting it up, not a stranger on the bar's network who got there
// first. It lives in memory only and is used up by a successful set-up.
#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "store/database.h"

namespace tapro {

class SetupCode {
 public:
  // Makes a fresh random code ("1234-5678") and answers it.
  std::string issue();
  // Whether `sent` is the code (the dash and spaces may be left out);
  // never true once used up or when none was issued.
  bool matches(const std::string& sent) const;
  void use_up();

 private:
  mutable std::mutex mutex_;
  std::optional<std::string> digits_;
};

// Whether the service holds no business at all, so the first run's set-up
// may create one.
bool setup_needed(Database& database);

// The line to print at start while no business exists, with a freshly
// issued code; nothing once one exists.
std::optional<std::string> setup_code_announcement(Database& database, SetupCode& code);

}  // namespace tapro
