// A fresh, empty database for one test, on the store the test run asks for:
// a SQLite file in a temporary folder, or, when TAPRO_TEST_STORE is
// "postgresql", a database of its own on the server TAPRO_TEST_POSTGRESQL_URL
// names (scripts/test starts a private one), dropped when the test ends.
// A database of its own, not a schema: advisory locks and notifications are
// per database, so tests that run at once never wait on each other's locks.
#pragma once

#include <memory>
#include <string>

#include "store/database.h"
#include "store/database_location.h"
#include "support/temporary_folder.h"

namespace tapro::testing {

// Whether this run's tests use PostgreSQL.
bool testing_postgresql();

class TestDatabase {
 public:
  TestDatabase();
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  const DatabaseLocation& location() const { return location_; }
  // A new connection of its own.
  std::unique_ptr<Database> open() const;
  // One connection kept for the test's own seeding and checking, beside the
  // service's (opening one costs PostgreSQL a process).
  Database& connection();

 private:
  TemporaryFolder folder_;
  std::string database_name_;  // PostgreSQL only
  DatabaseLocation location_;
  std::unique_ptr<Database> connection_;
};

}  // namespace tapro::testing
