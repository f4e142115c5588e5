// Each open connection takes a descriptor. A service started from a shell
// inherits its soft limit (often 1,024), far below what the system allows
// it; raising the soft limit to the hard one lets the connection cap, which
// stays below the limit, admit the bar's tills beside idle connections.
#pragma once

#include <cstddef>

namespace tapro {

// Raises the soft descriptor limit to the hard one when it can, and answers
// the limit in force afterwards.
std::size_t raise_descriptor_limit();

}  // namespace tapro
