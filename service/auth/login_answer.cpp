/*
 * Builds the JSON of a sign-in. signed_in_answer issues tokens and stores the device key, while
 * tokens_json only formats, so a refresh can reuse it with the refresh token it already has.
 */
#include "auth/login_answer.h"

#include "auth/device_keys.h"

namespace tapro {

nlohmann::json tokens_json(const TokenPair& tokens, const Session& session) {
  return {{"access_token", tokens.access_token},
          {"refresh_token", tokens.refresh_token},
          {"user", session.user_json()}};
}

nlohmann::json signed_in_answer(Database& database, Session& session, const std::string& known_key,
                                TimePoint now) {
  nlohmann::json answer = tokens_json(issue_tokens(database, session, now), session);
  answer["device_key"] = keep_device_key(database, known_key, session.user_id, now);
  return answer;
}

}  // namespace tapro
