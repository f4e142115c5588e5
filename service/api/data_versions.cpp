/*
 * Keeps a counter for each business in one table. A business without a row reads as 0 and its
 * first raise inserts 1, so even that first write changes the number.
 */
#include "api/data_versions.h"

namespace tapro {

std::int64_t data_version(Database& database, const std::string& business_id) {
  const Rows rows =
      database.query("SELECT version FROM data_versions WHERE business_id = ?", {business_id});
  return rows.empty() ? 0 : rows.front().integer(0);
}

void raise_data_version(Database& database, const std::string& business_id) {
  database.execute_unread(
      "INSERT INTO data_versions (business_id, version) VALUES (?, 1) "
      "ON CONFLICT (business_id) DO UPDATE SET version = data_versions.version + 1",
      {business_id});
}

}  // namespace tapro
