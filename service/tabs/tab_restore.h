// Restoring a tab from a backup: the body is one element of the tab list as
// GET /tabs answered it. The tab keeps its id, status, times, pin, bar and
// totals (its orders are not in a backup); the restoring administrator
// becomes its opener.
#pragma once

#include "api/call.h"

namespace tapro {

// Answers 201 {"message", "tab"}; 409 when the id is taken or the customer
// already has an open tab on the tab's date; 400 naming a bad field.
Response restore_tab(Call& call, const JsonBody& element);

}  // namespace tapro
