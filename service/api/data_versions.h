// One number per business that every committed staff write raises, in the
// write's own transaction. A list read tags its answer with it, so a client
// whose copy is still current is told so without the list being read again.
#pragma once

#include <cstdint>
#include <string>

#include "store/database.h"

namespace tapro {

std::int64_t data_version(Database& database, const std::string& business_id);
void raise_data_version(Database& database, const std::string& business_id);

}  // namespace tapro
