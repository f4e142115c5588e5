#include "store/database_location.h"

#include <stdexcept>

namespace tapro {

DatabaseLocation parse_database_location(std::string_view text) {
  constexpr std::string_view kSqlite = "sqlite:";
  if (text.starts_with(kSqlite) && text.size() > kSqlite.size()) {
    return {DatabaseLocation::Kind::sqlite, std::string(text.substr(kSqlite.size()))};
  }
  if (text.starts_with("postgresql://") || text.starts_with("postgres://")) {
    return {DatabaseLocation::Kind::postgresql, std::string(text)};
  }
  throw std::invalid_argument("database \"" + std::string(text) +
                              "\" is neither sqlite:PATH nor a postgresql:// URL");
}

}  // namespace tapro
