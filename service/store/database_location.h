// Where the service keeps its data, from the --database flag:
// "sqlite:PATH" for a SQLite file, or a postgresql:// URL.
#pragma once

#include <string>
#include <string_view>

namespace tapro {

struct DatabaseLocation {
  enum class Kind { sqlite, postgresql };
  Kind kind;
  std::string target;  // the file path, or the whole PostgreSQL URL
};

// Throws std::invalid_argument with the accepted forms when `text` is neither.
DatabaseLocation parse_database_location(std::string_view text);

// The location as it may be shown and logged: a URL without its password.
std::string shown_location(const DatabaseLocation& location);

}  // namespace tapro
