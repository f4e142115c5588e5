// What the demo business sells and to whom, so a newcomer's first screen can
// sell something: a bar's menu by category (with icons and in-store
// barcodes), the floor's regulars and an open tab with a round on it.
#pragma once

#include <string>

#include "api/clock.h"
#include "store/database.h"

namespace tapro {

struct DemoOpener {
  std::string user_id;
  std::string name;
};

// Seeds the menu, the customers and the tab; call once, when the demo
// business is made, inside its write transaction.
void seed_demo_floor(Database& database, const std::string& business_id, const DemoOpener& opener,
                     TimePoint now);

}  // namespace tapro
