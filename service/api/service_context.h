// What every endpoint shares: the database workers, the live events, the
// password hasher, the clock, the rate limits and what is cached.
#pragma once

#include "api/clock.h"
#include "auth/password_hasher.h"
#include "auth/rate_limiter.h"
#include "auth/session_cache.h"
#include "events/event_hub.h"
#include "http/answer_cache.h"
#include "setup/setup_code.h"
#include "store/worker_pool.h"

namespace tapro {

struct ServiceContext {
  ServiceContext(WorkerPool& pool, EventHub& events, HashCost hash_cost, Clock clock);

  WorkerPool& pool;
  EventHub& events;
  PasswordHasher hasher;
  Clock clock;
  // Failed sign-ins per user name and per address (strangers), per device
  // key (a till that signed in before), failed supervisor password checks
  // per user, failed operator sign-ins per address, wrong set-up codes per
  // address.
  RateLimiter sign_in_by_name;
  RateLimiter sign_in_by_address;
  RateLimiter sign_in_by_device;
  RateLimiter supervisor_checks;
  RateLimiter operator_sign_in;
  RateLimiter setup_code_checks;
  SetupCode setup_code;
  SessionCache sessions;
  AnswerCache list_answers;
  // Marks the changes this instance sends to the others on its database.
  const std::string instance_id;
};

}  // namespace tapro
