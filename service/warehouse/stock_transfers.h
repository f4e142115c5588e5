// Movements of store-room stock, each recorded in the same transaction as
// the change it makes: "restock" adds to an item, "adjustment" sets its
// stock, "transfer_to_bar" moves whole units into a drink of a bar (a drink
// of that bar the caller names, or one made from the item).
#pragma once

#include "api/call.h"

namespace tapro {

// POST /warehouse/transfer
Response record_stock_transfer(Call& call);
// GET /warehouse/transfers: the latest 500 movements, newest first.
Response list_stock_transfers(Call& call);

}  // namespace tapro
