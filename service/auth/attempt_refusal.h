// The answer to an attempt that must wait (auth/rate_limiter): a 429 whose
// message says when to try again, with the same in Retry-After.
#pragma once

#include <chrono>
#include <string>

#include "http/message.h"

namespace tapro {

// `what` is the refusal's first half: "Too many failed sign-ins from this
// address".
Response too_many_attempts(const std::string& what, std::chrono::seconds wait);

}  // namespace tapro
