#include "store/sqlite_connection.h"

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>

#include "store/database.h"
#include "store/private_files.h"

namespace tapro {

void SqliteConnection::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

SqliteConnection::SqliteConnection(const std::string& path, std::chrono::milliseconds busy_timeout)
    : path_(path) {
  const auto folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) create_private_folders(folder);
  // Comes before SQLite's open, which would otherwise create the file with its own default mode.
  create_private_file(path);

  sqlite3* raw = nullptr;
  const int status =
      sqlite3_open_v2(path.c_str(), &raw,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // SQLite can hand back a handle even when opening fails; owning it before the check closes it on
  // the throw.
  db_.reset(raw);
  if (status != SQLITE_OK) {
    throw std::runtime_error("cannot open database file " + path + ": " +
                             (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(status)));
  }
  sqlite3_busy_timeout(raw, static_cast<int>(busy_timeout.count()));
  try {
    // Opening reads little or nothing of the file, so one that is not a database is typically
    // noticed here.
    execute("PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON; PRAGMA synchronous=NORMAL;");
  } catch (const std::runtime_error& error) {
    throw std::runtime_error("cannot open database file " + path + ": " + error.what());
  }
  // SQLite reports no error when it cannot switch to WAL; it keeps the old mode, so the mode is
  // asked for.
  if (journal_mode() != "wal") {
    throw std::runtime_error("database file " + path +
                             " cannot use write-ahead logging; put it on a local disk");
  }
}

void SqliteConnection::execute(const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::string reason = message ? message : sqlite3_errmsg(db_.get());
    sqlite3_free(message);
    fail(reason, sql);
  }
}

void SqliteConnection::fail(const std::string& reason, std::string_view sql) const {
  const int code = sqlite3_extended_errcode(db_.get());
  // Tested on the extended code, since the masking below would merge these with other constraint
  // failures.
  if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) {
    throw UniqueViolation(reason);
  }
  // The low byte is the primary code: SQLITE_IOERR_WRITE, 778, becomes 10, SQLITE_IOERR.
  switch (code & 0xff) {
    case SQLITE_FULL:
      throw StorageFailure(StorageFailure::Cause::disk_full,
                           "database file " + path_ + ": the disk is full (" + reason + ")");
    case SQLITE_READONLY:
      throw StorageFailure(StorageFailure::Cause::read_only,
                           "database file " + path_ + ": cannot be written (" + reason + ")");
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
      throw StorageFailure(StorageFailure::Cause::other,
                           "database file " + path_ + ": input/output failed (" + reason + ")");
    default:
      throw std::runtime_error("database error: " + reason +
                               " in: " + std::string(sql.substr(0, 80)));
  }
}

std::string SqliteConnection::journal_mode() {
  sqlite3_stmt* statement = nullptr;
  std::string mode;
  if (sqlite3_prepare_v2(db_.get(), "PRAGMA journal_mode", -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    // Copied before finalizing frees the text; on failure mode stays empty, which the constructor
    // rejects.
    mode = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  }
  sqlite3_finalize(statement);
  return mode;
}

}  // namespace tapro
