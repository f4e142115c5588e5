// PUT /drinks/:id/stock. Tills send the absolute stock they computed from
// their own copy of the list. With `expected_stock` (the stock that copy
// showed) the difference is applied to the stock as it is now, so two tills
// selling the same drink at once both count; without it the stock is set
// outright, which only managers may do. Bartenders and servers may only
// lower stock that way, as their walk-in sales do.
#pragma once

#include "api/call.h"

namespace tapro {

Response update_drink_stock(Call& call);

}  // namespace tapro
