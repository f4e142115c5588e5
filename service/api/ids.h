// Record ids: new ones are time-ordered UUIDs; ids from callers (paths, restored
// records) must look like ids: 1 to 64 letters, digits, '-' or '_'.
#pragma once

#include <cstddef>
#include <string>

namespace tapro {

constexpr std::size_t kMaxIdLength = 64;

std::string new_uuid();
bool is_valid_id(const std::string& text);

}  // namespace tapro
