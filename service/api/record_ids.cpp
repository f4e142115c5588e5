#include "api/record_ids.h"

#include "api/api_error.h"
#include "api/ids.h"

namespace tapro {
namespace {

std::optional<std::string> given_id(const JsonBody& body) {
  auto given = body.optional_text("id", kMaxIdLength);
  if (given && !is_valid_id(*given))
    throw bad_request("Field id must be 1 to 64 letters, digits, '-' or '_'");
  return given;
}

}  // namespace

std::string claim_record_id(Database& database, const std::string& business_id,
                            const JsonBody& body, std::string_view table, const std::string& what) {
  const auto given = given_id(body);
  if (!given) return new_uuid();
  const std::string sql =
      "SELECT 1 FROM " + std::string(table) + " WHERE business_id = ? AND id = ?";
  if (!database.query(sql, {business_id, *given}).empty()) {
    throw conflict("A " + what + " with the id " + *given + " already exists");
  }
  return *given;
}

ClaimedId claim_client_made_id(Database& database, const std::string& business_id,
                               const JsonBody& body, const ClientMadeKind& kind,
                               const std::string& parent) {
  const auto given = given_id(body);
  if (!given) return {new_uuid()};
  // Looked up by id alone (every kind has an index on it), so one query
  // finds the holder in any business. Writers of other businesses may be
  // claiming the same id at this moment: those that name it take turns.
  database.take_turns_on("client-made id " + *given);
  const std::string parent_column =
      kind.parent_column.empty() ? "''" : std::string(kind.parent_column);
  const Rows holders = database.query(
      sql_of({"SELECT business_id, ", parent_column, " FROM ", kind.table, " WHERE id = ?"}),
      {*given});
  if (holders.empty()) return {*given};
  for (const Row& holder : holders) {
    if (holder.text(0) == business_id && holder.text(1) == parent) return {*given, true};
  }
  throw conflict("The id " + *given + " belongs to another " + kind.what +
                 "; make a new id for this one");
}

}  // namespace tapro
