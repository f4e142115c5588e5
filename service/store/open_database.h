// A new connection to the database a --database value names. For SQLite it
// is a plain connection, without the service's shared write lock: fit for
// start-up work and tests, not for writers beside a running service.
#pragma once

#include <memory>

#include "store/database.h"
#include "store/database_location.h"

namespace tapro {

std::unique_ptr<Database> open_database(const DatabaseLocation& location);

}  // namespace tapro
