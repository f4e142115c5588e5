// POST /warehouse/import: many store-room items in one request and one
// transaction, for a spreadsheet import. An entry whose `id` names an item
// of the business updates it; any other entry creates one (under its `id`
// when it brings one). A bad entry is refused on its own and the others
// still apply; the answer lists each entry's outcome in the order sent.
// Sent with an Idempotency-Key, a repeated import applies once.
#pragma once

#include "api/call.h"

namespace tapro {

Response import_warehouse_items(Call& call);

}  // namespace tapro
