// Bar ids as other records refer to them: a bar of the business, or one of
// the reserved ids the client uses for a business's default bar ("demo",
// "main", "main_", and the transfer form's "default_bar"), which are never
// Bar records.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "api/json_body.h"
#include "store/database.h"

namespace tapro {

constexpr std::array<std::string_view, 4> kReservedBarIds{"demo", "main", "main_", "default_bar"};

bool is_reserved_bar_id(std::string_view id);
// Throws a 400 naming `field` unless `id` is a bar of the business or reserved.
void require_known_bar(Database& database, const std::string& business_id, const std::string& id,
                       const std::string& field);
// The bar a record is stored under: nothing for the business's default bar
// (absent or a reserved id), else a bar of the business, or a 400 naming `field`.
std::optional<std::string> stored_bar_id(Database& database, const std::string& business_id,
                                         const std::optional<std::string>& bar_id,
                                         const std::string& field);
// The same for the body's `field`.
std::optional<std::string> stored_bar_id(Database& database, const std::string& business_id,
                                         const JsonBody& body, const std::string& field);

}  // namespace tapro
