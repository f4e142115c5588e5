// The first operator account. There is no built-in password: it comes from
// the service's settings, or is generated and shown once on the console.
#pragma once

#include <optional>
#include <string>

#include "api/clock.h"
#include "auth/password_hasher.h"
#include "store/database.h"

namespace tapro {

// Creates the operator `username` when no operator exists yet, with
// `password` or, when that is empty, a generated one. Answers the generated
// password so the caller can show it; nothing when none was generated.
std::optional<std::string> ensure_first_operator(Database& database, const PasswordHasher& hasher,
                                                 const std::string& username,
                                                 const std::string& password, TimePoint now);

}  // namespace tapro
