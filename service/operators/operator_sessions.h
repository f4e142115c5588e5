// Operator accounts sign in to the console with their own tokens (12 hours),
// separate from any business's staff sessions.
#pragma once

#include <string>

#include "api/clock.h"
#include "http/message.h"
#include "store/database.h"

namespace tapro {

constexpr auto kOperatorTokenLife = std::chrono::hours(12);

std::string issue_operator_token(Database& database, const std::string& operator_id, TimePoint now);
// The operator id of the request's bearer token; throws the 401 otherwise.
std::string require_operator(Database& database, const Request& request, TimePoint now);
// The stored hash of the request's bearer token.
std::string operator_token_hash(const Request& request);
// Ends the session of the request's bearer token (signing out).
void revoke_operator_token(Database& database, const Request& request);

}  // namespace tapro
