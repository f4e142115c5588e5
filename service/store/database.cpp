/*
 * Converts stored values to the type a caller asks for, joins SQL pieces, words storage failures
 * and ends write transactions. A column reads as text or as an integer whichever of the two it
 * holds.
 */
#include "store/database.h"

namespace tapro {

bool Row::is_null(std::size_t column) const {
  return std::holds_alternative<std::nullptr_t>(values_.at(column));
}

std::string Row::text(std::size_t column) const { return optional_text(column).value_or(""); }

// An integer 42 comes back as "42", and only NULL gives nullopt; a column past the end makes at()
// throw std::out_of_range.
std::optional<std::string> Row::optional_text(std::size_t column) const {
  const Value& value = values_.at(column);
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
  return std::nullopt;
}

std::int64_t Row::integer(std::size_t column) const {
  const Value& value = values_.at(column);
  if (const auto* number = std::get_if<std::int64_t>(&value)) return *number;
  // Text "42" gives 42; std::stoll throws when the text does not begin with a number or the number
  // does not fit.
  if (const auto* text = std::get_if<std::string>(&value)) return std::stoll(*text);
  return 0;
}

std::string sql_of(std::initializer_list<std::string_view> pieces) {
  std::string sql;
  for (std::string_view piece : pieces) sql.append(piece);
  return sql;
}

std::string StorageFailure::public_message() const {
  switch (cause_) {
    case Cause::disk_full:
      return "The server's disk is full; ask whoever runs the server to free space, then try again";
    case Cause::read_only:
      return "The server's database is read-only; ask whoever runs the server to make it writable";
    case Cause::other:
      break;
  }
  return "The server cannot write its database; ask whoever runs the server to check its log";
}

WriteTransaction::~WriteTransaction() {
  if (!done_) {
    // An exception leaving a destructor would end the program, so a failed rollback stops here.
    try {
      database_.rollback();
    } catch (...) {
      // The connection is already unusable; the failure that brought us here
      // is the one worth reporting.
    }
  }
}

void WriteTransaction::commit() {
  database_.commit();
  // Set only after the commit returns: if that throws, the destructor still rolls back.
  done_ = true;
}

}  // namespace tapro
