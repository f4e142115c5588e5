// The answer to a create whose client-made id the business already holds
// under the same parent: its first attempt arrived and the answer was lost on
// the way back, possibly days ago. The repeat changes nothing and is told so
// with 200 (not 201), the record as stored, and the header a repeat caught by
// its Idempotency-Key carries.
#pragma once

#include <nlohmann/json.hpp>

#include "http/message.h"

namespace tapro {

Response already_applied(const nlohmann::json& body);

}  // namespace tapro
