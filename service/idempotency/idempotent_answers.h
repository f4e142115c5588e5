// Answers kept for writes that carried an Idempotency-Key, so that a write
// repeated by the client's offline queue is applied once and the repeat gets
// the first answer. Keys are per business and kept 24 hours. Only answers of
// applied writes (2xx) are kept: a refused write changed nothing, so a repeat
// is decided afresh.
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

// The kept answer of (business, key), or nothing. A key used for another
// method or path answers 422, since the client reused a key by mistake.
std::optional<Response> kept_answer(Database& database, const std::string& business_id,
                                    const std::string& key, const Request& request, TimePoint now);

void keep_answer(Database& database, const std::string& business_id, const std::string& key,
                 const Request& request, const Response& response, TimePoint now);

}  // namespace tapro
