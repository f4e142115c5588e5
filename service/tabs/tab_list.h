// GET /tabs: the open tabs and the tabs paid within the last 24 hours (so the
// list stays short however much history piles up), pinned first, then newest
// opened first. Query `bar_id` keeps one bar's tabs (see BarFilter) and
// `served_by` one opener's. A server always gets only its own
// tabs: those it opened and those of its customer record (the customer whose
// name is the server's name, ignoring case), whatever the query asks.
#pragma once

#include "api/call.h"

namespace tapro {

constexpr auto kPaidTabsListedFor = std::chrono::hours(24);

Response list_tabs(Call& call);

}  // namespace tapro
