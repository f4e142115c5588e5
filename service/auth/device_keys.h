// Device keys: a till that signed a user in gets a key (256 random bits,
// stored only as its SHA-256) bound to that user's account. A later sign-in
// of the same user carrying it is known to come from that till, so strangers'
// failed guesses at the account or from the bar's address do not slow it.
// A key lives a year and each sign-in with it starts its year again.
#pragma once

#include <chrono>
#include <string>

#include "api/clock.h"
#include "store/database.h"

namespace tapro {

constexpr auto kDeviceKeyLife = std::chrono::hours(24 * 365);

// Whether `key` is a live device key of the user `user_id`.
bool is_device_key_of(Database& database, const std::string& key, const std::string& user_id,
                      TimePoint now);
// The key the till keeps after a sign-in of `user_id`: `known_key` (one
// is_device_key_of accepted, or empty) with its life renewed, or else a new
// one. Call it inside the sign-in's write transaction.
std::string keep_device_key(Database& database, const std::string& known_key,
                            const std::string& user_id, TimePoint now);

}  // namespace tapro
