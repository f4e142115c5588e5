// The plan of a business caps how many bars, staff accounts and drinks it may
// have;
// 999 means unlimited. A business without a plan has no caps.
#pragma once

#include <string>

#include "store/database.h"

namespace tapro {

enum class PlanLimit { bars, users, drinks };

// Throws a 403 naming the limit when one more record would exceed it.
void require_room_for_one_more(Database& database, const std::string& business_id, PlanLimit limit);

}  // namespace tapro
