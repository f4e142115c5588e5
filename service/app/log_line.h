// The service's log, on standard error for the journal: one line per call,
// starting with the time (ISO 8601, UTC). A line goes out in one write, so
// the lines of different threads never interleave. Never pass tokens,
// passwords or request bodies.
#pragma once

#include <string_view>

namespace tapro {

void log_line(std::string_view text);

}  // namespace tapro
