// Opening tabs. A customer has at most one open tab per UTC date: the
// opening is refused with the tab already open, both when a check finds it
// and when the store's unique index stops a second terminal that opened one
// at the same moment.
#pragma once

#include <optional>
#include <string>

#include "api/call.h"
#include "tabs/tab_records.h"

namespace tapro {

// Opens a tab for `customer_id` (404 when the business has no such customer)
// in the body's `bar_id`, opened by the caller, under the body's `id` when it
// carries one. Answers 201 {"message", "tab"}, or 409 {"message", "tab": the
// tab already open today}. A tab of this customer that already has the given
// id answers 200 {"message", "tab"} as already applied, even when it is the
// tab open today.
Response open_tab(Call& call, const std::string& customer_id, const JsonBody& body);
// Sends ahead what opening a tab for `customer_id` today reads
// (Database::read_ahead).
void read_opening_ahead(Call& call, const std::string& customer_id);

// Stores `tab`; when the one-open-tab-per-date rule refuses it, stores nothing
// and answers the open tab that stands in its way.
std::optional<Tab> insert_tab(Call& call, const Tab& tab);

}  // namespace tapro
