// The id of a record about to be created: the caller's `id` when the body
// carries one, else a new UUID. A restored backup keeps its references that
// way, and the till's offline queue names the records it creates before the
// service has seen them.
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

// A kind of record the till creates with ids of its own. The parent is the
// record it belongs to (a tab's customer, an order line's or a payment's
// tab); `parent_column` is empty for a kind without one. Both names are the
// service's own, never caller text.
struct ClientMadeKind {
  std::string_view table;
  std::string_view parent_column;
  std::string what;
};

struct ClaimedId {
  std::string id;
  // The business already holds this record under the same parent: the
  // create is a replay whose first attempt arrived, to be answered as applied.
  bool already_applied = false;
};

// As claim_record_id, but an id the business holds under `parent` is a
// replay rather than a conflict. An id held under another parent, or by
// another business, is a 409 that tells nothing about the record holding it.
ClaimedId claim_client_made_id(Database& database, const std::string& business_id,
                               const JsonBody& body, const ClientMadeKind& kind,
                               const std::string& parent);

}  // namespace tapro
