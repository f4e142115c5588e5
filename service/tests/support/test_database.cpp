#include "support/test_database.h"

#include <cstdlib>
#include <stdexcept>

#include "api/ids.h"
#include "store/open_database.h"

namespace tapro::testing {
namespace {

std::string server_url() {
  const char* url = std::getenv("TAPRO_TEST_POSTGRESQL_URL");
  if (!url || !*url) {
    throw std::runtime_error(
        "TAPRO_TEST_STORE=postgresql needs TAPRO_TEST_POSTGRESQL_URL; "
        "scripts/test starts a private server and sets both");
  }
  return url;
}

// The server's URL with another database: libpq lets a dbname parameter
// stand in for the one the path names.
DatabaseLocation postgresql_database(const std::string& name) {
  const std::string url = server_url();
  const char joint = url.find('?') == std::string::npos ? '?' : '&';
  return {DatabaseLocation::Kind::postgresql, url + joint + "dbname=" + name};
}

// A connection to the database the URL names, for creating and dropping.
std::unique_ptr<Database> open_server() {
  return open_database({DatabaseLocation::Kind::postgresql, server_url()});
}

}  // namespace

bool testing_postgresql() {
  const char* store = std::getenv("TAPRO_TEST_STORE");
  return store && std::string_view(store) == "postgresql";
}

TestDatabase::TestDatabase() {
  if (!testing_postgresql()) {
    location_ = {DatabaseLocation::Kind::sqlite, (folder_.path() / "tapro.db").string()};
    return;
  }
  std::string id = new_uuid();
  std::erase(id, '-');
  database_name_ = "test_" + id;  // letters and digits only: safe unquoted
  open_server()->execute("CREATE DATABASE " + database_name_);
  location_ = postgresql_database(database_name_);
}

TestDatabase::~TestDatabase() {
  if (database_name_.empty()) return;
  connection_.reset();
  try {
    // FORCE ends the connections a service of the test may still hold.
    open_server()->execute("DROP DATABASE " + database_name_ + " WITH (FORCE)");
  } catch (const std::exception&) {
    // The server is gone; its folder goes with it.
  }
}

std::unique_ptr<Database> TestDatabase::open() const { return open_database(location_); }

Database& TestDatabase::connection() {
  if (!connection_) connection_ = open();
  return *connection_;
}

}  // namespace tapro::testing
