// Answers kept for writes that carried an Idempotency-Key, so that a write
// repeated by the client's offline queue is applied once and the repeat gets
// the first answer. Keys are per business and kept 24 hours. Only answers of
// applied writes (2xx) are kept: a refused write changed nothing, so a repeat
// is decided afresh. A kept answer is handed back only for the same user,
// method, path and body: anything else with the key answers 422, since the
// client reused a key by mistake, and nobody reads another's answer.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "api/clock.h"
#include "http/message.h"
#include "store/database.h"

namespace tapro {

constexpr std::size_t kMaxIdempotencyKeyLength = 200;
// Set on every answer that repeats an already applied write.
inline constexpr std::string_view kReplayedHeader = "Idempotent-Replayed";

struct KeyOwner {
  const std::string& business_id;
  const std::string& user_id;
};

// The write that came with a key.
struct KeyedWrite {
  const Request& request;
  const std::string& body_hash;  // see body_hash()
};

// What a repeat's body must match: the hash of the body parsed (see
// parse_body_json) and written with sorted keys, so that other spacing or key
// order is still the same write; of the bytes themselves when not JSON.
std::string body_hash(const Request& request, const nlohmann::json& parsed);

// The kept answer of (business, key), or nothing.
std::optional<Response> kept_answer(Database& database, KeyOwner owner, const std::string& key,
                                    const KeyedWrite& write, TimePoint now);

void keep_answer(Database& database, KeyOwner owner, const std::string& key,
                 const KeyedWrite& write, const Response& response, TimePoint now);

}  // namespace tapro
