// The demo business for newcomers: created once, with an id beginning with
// "demo_", an administrator, a bartender and what the bar sells
// (demo/demo_floor.h). Their passwords are generated
// afresh at every start with --demo (and their old sign-ins ended), since
// stored passwords are hashes and cannot be shown again.
#pragma once

#include <string>

#include "api/clock.h"
#include "auth/password_hasher.h"
#include "store/database.h"

namespace tapro {

struct DemoAccounts {
  std::string admin_username;
  std::string admin_password;
  std::string bartender_username;
  std::string bartender_password;
};

DemoAccounts prepare_demo_business(Database& database, const PasswordHasher& hasher, TimePoint now);

}  // namespace tapro
