// What a setting may hold. Keys are 1 to 64 letters, digits or '_' starting
// with a letter; values are text of at most 2,000 characters. The settings
// the service itself acts on are checked for their allowed values.
#pragma once

#include <string>

namespace tapro {

constexpr const char* kSupervisorPasswordKey = "supervisorPassword";
// Shown in GET /settings instead of the password: "true" when one is set.
constexpr const char* kSupervisorPasswordSetKey = "supervisorPasswordSet";

// Throws a 400 naming the key or the value when either breaks the rules.
void check_setting(const std::string& key, const std::string& value);

}  // namespace tapro
