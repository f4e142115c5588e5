// Which catalogue a bar id names. Drinks of a user-created bar carry its id;
// the reserved ids of the business's default bar ("demo", "main", "main_")
// and the transfer form's "default_bar" all mean the main catalogue, whose
// drinks carry no bar id.
#pragma once

#include <optional>
#include <string>

#include "store/database.h"

namespace tapro {

// The bar of `bar_id` as a request gave it in `field`: nothing for the main
// catalogue (also when none was given), the id of a bar of the business, or
// a 400 naming `field`.
std::optional<std::string> catalogue_bar(Database& database, const std::string& business_id,
                                         const std::optional<std::string>& bar_id,
                                         const std::string& field);

}  // namespace tapro
