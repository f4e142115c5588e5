#include "api/service_context.h"

namespace tapro {

using std::chrono::minutes;

ServiceContext::ServiceContext(WorkerPool& pool, EventHub& events, HashCost hash_cost, Clock clock)
    : pool(pool),
      events(events),
      hasher(hash_cost),
      clock(std::move(clock)),
      sign_in_by_name(5, minutes(15)),
      sign_in_by_address(30, minutes(15)),
      supervisor_checks(5, minutes(5)),
      operator_sign_in(5, minutes(15)) {}

}  // namespace tapro
