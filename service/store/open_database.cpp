/*
 * Turns a location into an owned connection: the postgresql kind gets PostgreSQL, and every other
 * kind falls through to SQLite.
 */
#include "store/open_database.h"

#include "store/postgres_database.h"
#include "store/sqlite_database.h"

namespace tapro {

std::unique_ptr<Database> open_database(const DatabaseLocation& location) {
  if (location.kind == DatabaseLocation::Kind::postgresql) {
    return std::make_unique<PostgresDatabase>(location.target);
  }
  return std::make_unique<SqliteDatabase>(location.target);
}

}  // namespace tapro
