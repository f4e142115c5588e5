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

DatabaseLocation postgresql_in_schema(const std::string& schema) {
  const std::string url = server_url();
  const char joint = url.find('?') == std::string::npos ? '?' : '&';
  return {DatabaseLocation::Kind::postgresql, url + joint + "options=-csearch_path%3D" + schema};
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
  schema_ = "test_" + id;
  location_ = postgresql_in_schema(schema_);
  connection().execute("CREATE SCHEMA " + schema_);
}

TestDatabase::~TestDatabase() {
  if (schema_.empty()) return;
  try {
    connection().execute("DROP SCHEMA " + schema_ + " CASCADE");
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
