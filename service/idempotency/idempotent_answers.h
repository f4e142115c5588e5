// Answers kept for writes that carried an Idempotency-Key, so that a write
// repeated by the client's offline queue is applied once and the repeat gets
// the first answer. Keys are per business and kept 24 hours. Only answers of
// applied writes (2xx) are kept: a refused write changed nothing, so a repeat
// is decided afresh. A kept answer is handed back only for the same user,
// method, path and body: anything else with the key answers 422, since the
// client reused a key by mistake, and nobody reads another's answer.
#pragma once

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

// The kept answer of (business, key), or nothing.
std::optional<Response> kept_answer(Database& database, KeyOwner owner, const std::string& key,
                                    const Request& request, TimePoint now);

void keep_answer(Database& database, KeyOwner owner, const std::string& key, const Request& request,
                 const Response& response, TimePoint now);

}  // namespace tapro
