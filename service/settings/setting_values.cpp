/*
 * Looks up one setting by business and key, and can send that same read early.
 */
#include "settings/setting_values.h"

namespace tapro {

namespace {

// Shared by both functions, so the read sent ahead has the same text as the query that follows it.
constexpr const char* kSelectSetting =
    "SELECT value FROM settings WHERE business_id = ? AND setting_key = ?";

}  // namespace

void read_setting_ahead(Database& database, const std::string& business_id,
                        const std::string& key) {
  database.read_ahead(kSelectSetting, {business_id, key});
}

std::optional<std::string> read_setting(Database& database, const std::string& business_id,
                                        const std::string& key) {
  const Rows rows = database.query(kSelectSetting, {business_id, key});
  if (rows.empty()) return std::nullopt;
  return rows.front().text(0);
}

}  // namespace tapro
