// Creating a business with its owner's administrator account, shared by the
// operator console, the first run's set-up and the demo data.
#pragma once

#include <optional>
#include <string>

#include "store/database.h"

namespace tapro {

struct NewBusiness {
  std::string id;
  std::string name;
  std::string owner_email;  // empty for none
  std::optional<std::string> plan_id;
};

// Inserts the business and its name setting; call inside a write transaction.
void insert_business(Database& database, const NewBusiness& business, const std::string& now);

}  // namespace tapro
