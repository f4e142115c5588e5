/*
 * Whole amounts become JSON integers (1200 gives 12), others doubles.
 */
#include "api/money.h"

namespace tapro {

nlohmann::json hundredths_json(std::int64_t hundredths) {
  if (hundredths % 100 == 0) return hundredths / 100;
  return static_cast<double>(hundredths) / 100.0;
}

}  // namespace tapro
