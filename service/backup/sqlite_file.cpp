/*
 * Opens an existing SQLite file for reading and writing and runs plain SQL on it, reporting
 * SQLite's failures as std::runtime_error; the connection closes with the object.
 */
#include "backup/sqlite_file.h"

#include <sqlite3.h>

#include <stdexcept>

namespace tapro {

void SqliteFile::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

SqliteFile::SqliteFile(const std::filesystem::path& path) {
  sqlite3* raw = nullptr;
  const int status = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  // Owned before the status is checked, because SQLite can hand back a handle even when opening
  // fails, and that handle must be closed too.
  db_.reset(raw);
  if (status != SQLITE_OK) {
    throw std::runtime_error("cannot open " + path.string() + ": " +
                             (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(status)));
  }
  sqlite3_busy_timeout(raw, 5000);
}

void SqliteFile::execute(const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string reason = message ? message : sqlite3_errmsg(db_.get());
    sqlite3_free(message);
    throw std::runtime_error(reason);
  }
}

std::string SqliteFile::single_value(const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sqlite3_errmsg(db_.get()));
  }
  std::string value;
  const int status = sqlite3_step(statement);
  // A NULL column gives a null pointer here, so it leaves the value empty, just as no row does.
  if (status == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr) {
    value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  }
  // Copied before finalizing, since later calls on the connection may overwrite the message.
  const std::string reason = sqlite3_errmsg(db_.get());
  sqlite3_finalize(statement);
  if (status != SQLITE_ROW && status != SQLITE_DONE) throw std::runtime_error(reason);
  return value;
}

}  // namespace tapro
