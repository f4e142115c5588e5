#include "api/record_ids.h"

#include "api/api_error.h"
#include "api/ids.h"

namespace tapro {

std::string claim_record_id(Database& database, const std::string& business_id,
                            const JsonBody& body, std::string_view table, const std::string& what) {
  const auto given = body.optional_text("id", kMaxIdLength);
  if (!given) return new_uuid();
  if (!is_valid_id(*given))
    throw bad_request("Field id must be 1 to 64 letters, digits, '-' or '_'");
  const std::string sql =
      "SELECT 1 FROM " + std::string(table) + " WHERE business_id = ? AND id = ?";
  if (!database.query(sql, {business_id, *given}).empty()) {
    throw conflict("A " + what + " with the id " + *given + " already exists");
  }
  return *given;
}

}  // namespace tapro
