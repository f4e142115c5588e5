#include "api/service_context.h"

#include "api/ids.h"

namespace tapro {

using std::chrono::minutes;
using std::chrono::seconds;

ServiceContext::ServiceContext(WorkerPool& pool, EventHub& events, HashCost hash_cost, Clock clock)
    : pool(pool),
      events(events),
      hasher(hash_cost),
      clock(std::move(clock)),
      sign_in_by_name({"sign-in by name", 5, seconds(2), minutes(15)}),
      // The address is the bar's router for every till behind it: more
      // failures are free, and a till with a device key is not held back.
      sign_in_by_address({"sign-in by address", 30, seconds(15), minutes(15)}),
      sign_in_by_device({"sign-in by device key", 5, seconds(2), minutes(15)}),
      supervisor_checks({"supervisor password", 5, seconds(2), minutes(5)}),
      operator_sign_in({"operator sign-in", 5, seconds(2), minutes(15)}),
      setup_code_checks({"set-up code", 5, seconds(2), minutes(15)}),
      instance_id(new_uuid()) {}

}  // namespace tapro
