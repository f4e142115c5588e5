// Bar ids as other records refer to them: a bar of the business, or one of
// the reserved ids the client uses for a business's default bars ("demo",
// "main", "main_"), which are never Bar records.
#pragma once

#include <optional>
#include <string>

#include "api/json_body.h"
#include "store/database.h"

namespace tapro {

bool is_reserved_bar_id(const std::string& id);
// Throws a 400 naming `field` unless `id` is a bar of the business or reserved.
void require_known_bar(Database& database, const std::string& business_id, const std::string& id,
                       const std::string& field);
// The bar a record is stored under: nothing for the business's default bar
// (absent, a reserved id, or the transfer form's "default_bar"), else a bar
// of the business, or a 400 naming `field`.
std::optional<std::string> stored_bar_id(Database& database, const std::string& business_id,
                                         const std::optional<std::string>& bar_id,
                                         const std::string& field);
// The same for the body's `field`.
std::optional<std::string> stored_bar_id(Database& database, const std::string& business_id,
                                         const JsonBody& body, const std::string& field);

}  // namespace tapro
