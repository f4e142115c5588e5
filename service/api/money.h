// Money travels as JSON numbers in major units (12.5) and is kept as exact
// integer hundredths (1250); so are the store room's fractional quantities.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

namespace tapro {

// 1250 -> 12.5: the shortest decimal that reads back as the same hundredths.
nlohmann::json hundredths_json(std::int64_t hundredths);

}  // namespace tapro
