#include "api/service_context.h"

#include "api/ids.h"

namespace tapro {

using std::chrono::minutes;

ServiceContext::ServiceContext(WorkerPool& pool, EventHub& events, HashCost hash_cost, Clock clock)
    : pool(pool),
      events(events),
      hasher(hash_cost),
      clock(std::move(clock)),
      sign_in_by_name("sign-in by name", 5, minutes(15)),
      sign_in_by_address("sign-in by address", 30, minutes(15)),
      supervisor_checks("supervisor password", 5, minutes(5)),
      operator_sign_in("operator sign-in", 5, minutes(15)),
      instance_id(new_uuid()) {}

}  // namespace tapro
