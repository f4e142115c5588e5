// The answer of a successful sign-in, shared by POST /auth/login and the
// first run's set-up, which signs its new owner in the same way.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "api/clock.h"
#include "auth/sessions.h"
#include "store/database.h"

namespace tapro {

// The tokens with the user they belong to.
nlohmann::json tokens_json(const TokenPair& tokens, const Session& session);

// Issues a new sign-in of `session` and the till's device key (`known_key`
// renewed, or a new one): `access_token`, `refresh_token`, `user` and
// `device_key`. Call it inside the write transaction.
nlohmann::json signed_in_answer(Database& database, Session& session, const std::string& known_key,
                                TimePoint now);

}  // namespace tapro
