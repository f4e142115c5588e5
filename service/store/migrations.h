// The database schema as numbered steps. A fresh database gets every step; an
// existing one gets the steps it has not seen yet, each in its own
// transaction, so an interrupted start-up never leaves half a step applied.
#pragma once

#include "store/database.h"

namespace tapro {

// Applies the missing steps; answers the schema version reached.
int apply_migrations(Database& database);

// The version apply_migrations reaches: a database beyond it comes from a
// later release.
int latest_schema_version();

}  // namespace tapro
