// The id of a record about to be created: the caller's `id` when the body
// carries one (a restored backup keeps its references), else a new UUID.
#pragma once

#include <string>
#include <string_view>

#include "api/json_body.h"
#include "store/database.h"

namespace tapro {

// Throws a 400 when the given id does not look like an id, and a 409 naming
// `what` when the business already has a record with it in `table`.
// `table` is one of the service's own table names, never caller text.
std::string claim_record_id(Database& database, const std::string& business_id,
                            const JsonBody& body, std::string_view table, const std::string& what);

}  // namespace tapro
