// Supervisor approvals: a correct supervisor password buys one approval
// token, valid for two minutes and for one guarded action (an order removal
// by a bartender or server). Stored hashed, like every token.
#pragma once

#include <string>

#include "api/clock.h"
#include "store/database.h"

namespace tapro {

constexpr auto kApprovalLife = std::chrono::minutes(2);

std::string issue_approval(Database& database, const std::string& business_id, TimePoint now);
// True once for a valid token of the business; the token is used up. Call it
// inside the write transaction of the action it approves.
bool consume_approval(Database& database, const std::string& business_id, const std::string& token,
                      TimePoint now);

}  // namespace tapro
