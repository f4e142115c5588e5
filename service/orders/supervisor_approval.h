// The supervisor's approval that lets a bartender or server make a guarded
// change at the counter (a removal, a price override): a single-use token
// from POST /settings/supervisorPassword/verify, sent in the header
// X-Supervisor-Approval and used up by the change it approves.
#pragma once

#include <string>

#include "api/call.h"

namespace tapro {

// Bartenders and servers: the roles whose guarded changes need an approval.
bool is_floor_staff(const Session& session);

// Uses up the request's approval token inside the change's write
// transaction (so a refused change leaves it unused); a 403 with `refusal`
// when the request carries no valid one.
void require_supervisor_approval(Call& call, const std::string& refusal);

}  // namespace tapro
