// Bar ids as other records refer to them: a bar of the business, or one of
// the reserved ids the client uses for a business's default bars ("demo",
// "main", "main_"), which are never Bar records.
#pragma once

#include <string>

#include "store/database.h"

namespace tapro {

bool is_reserved_bar_id(const std::string& id);
// Throws a 400 naming `field` unless `id` is a bar of the business or reserved.
void require_known_bar(Database& database, const std::string& business_id, const std::string& id,
                       const std::string& field);

}  // namespace tapro
