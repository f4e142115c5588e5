#include "settings/setting_values.h"

namespace tapro {

std::optional<std::string> read_setting(Database& database, const std::string& business_id,
                                        const std::string& key) {
  const Rows rows = database.query(
      "SELECT value FROM settings WHERE business_id = ? AND setting_key = ?", {business_id, key});
  if (rows.empty()) return std::nullopt;
  return rows.front().text(0);
}

}  // namespace tapro
