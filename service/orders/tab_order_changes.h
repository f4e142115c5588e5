// Putting drinks on a tab and taking them off. Each change moves the drink's
// stock, the order line and the tab's total together, in the caller's write
// transaction, and tells the business's terminals that the tab changed.
#pragma once

#include "api/call.h"
#include "tabs/tab_records.h"

namespace tapro {

// Adds the body's `drink_id` × `quantity`, priced from the drink, as the
// line with the body's `id` when it carries one. Refuses a tab that is not
// open (409), an owner-only tab of another opener (403) and a quantity beyond
// the stock (409). Answers 201 {"message", "order", "tab"}; a line of this
// tab that already has the given id answers 200 {"message", "order", "tab"}
// as already applied, and moves nothing.
Response add_to_tab(Call& call, const Tab& tab, const JsonBody& body);
// Sends ahead what adding the body's drink to tab `tab_id` reads: the tab,
// the drink and who may add to it (Database::read_ahead).
void read_addition_ahead(Call& call, const std::string& tab_id, const JsonBody& body);

// Removes a whole order line and gives its stock back. A bartender or server
// needs a supervisor approval token (header X-Supervisor-Approval) while the
// setting supervisorPasswordRequired is "true"; it is used up here. Answers
// 200 {"message", "tab"}.
Response remove_from_tab(Call& call, const Tab& tab, const std::string& order_id);

}  // namespace tapro
