// GET /reports/takings and GET /reports/end-of-day: the money taken in a
// range of UTC days, and the figures a bar closes its day with (takings per
// method, open tabs left, removals, price overrides, takings per person), for
// one bar or all.
// Both tills printing a day's figures read them here, so they agree.
#pragma once

#include "api/call.h"

namespace tapro {

// ?from=YYYY-MM-DD&to=YYYY-MM-DD&bar_id=… (both dates optional, inclusive)
Response takings_report(Call& call);
// ?date=YYYY-MM-DD&bar_id=…
Response end_of_day_report(Call& call);

}  // namespace tapro
