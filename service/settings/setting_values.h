// Reading one of a business's settings where the service acts on it
// (tab_add_permission, supervisorPasswordRequired).
#pragma once

#include <optional>
#include <string>

#include "store/database.h"

namespace tapro {

// The stored value; nothing when the business never set the key.
std::optional<std::string> read_setting(Database& database, const std::string& business_id,
                                        const std::string& key);
// Sends read_setting's read ahead (Database::read_ahead).
void read_setting_ahead(Database& database, const std::string& business_id, const std::string& key);

}  // namespace tapro
