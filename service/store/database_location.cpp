/*
 * Sorts a location into its kind by prefix and prepares it for display. A SQLite target loses its
 * prefix, while a PostgreSQL target stays a whole URL, so the display code can search it for
 * "://".
 */
#include "store/database_location.h"

#include <stdexcept>

namespace tapro {

DatabaseLocation parse_database_location(std::string_view text) {
  constexpr std::string_view kSqlite = "sqlite:";
  // A bare "sqlite:" has no path and falls through to the throw.
  if (text.starts_with(kSqlite) && text.size() > kSqlite.size()) {
    return {DatabaseLocation::Kind::sqlite, std::string(text.substr(kSqlite.size()))};
  }
  if (text.starts_with("postgresql://") || text.starts_with("postgres://")) {
    return {DatabaseLocation::Kind::postgresql, std::string(text)};
  }
  throw std::invalid_argument("database \"" + std::string(text) +
                              "\" is neither sqlite:PATH nor a postgresql:// URL");
}

std::string shown_location(const DatabaseLocation& location) {
  if (location.kind == DatabaseLocation::Kind::sqlite) return location.target;
  std::string shown = location.target;
  const auto authority = shown.find("://") + 3;
  const auto at = shown.find('@', authority);
  const auto colon = shown.find(':', authority);
  if (at != std::string::npos && colon < at) shown.erase(colon, at - colon);
  // A password may also come as a parameter: "?password=..." or "&password=...".
  for (auto found = shown.find("password="); found != std::string::npos;
       found = shown.find("password=", found + 1)) {
    if (found == 0 || (shown[found - 1] != '?' && shown[found - 1] != '&')) continue;
    const auto end = shown.find('&', found);
    // The 9 skips "password=" itself, so "?password=pw&x=1" becomes "?password=***&x=1".
    shown.replace(found + 9, end == std::string::npos ? std::string::npos : end - found - 9, "***");
  }
  return shown;
}

}  // namespace tapro
