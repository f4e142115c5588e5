// The storage interface on one SQLite connection. Prepared statements are
// kept per SQL text, so a repeated query is parsed once per connection.
// Connections of one process may share a write lock: writers then queue on
// it in turn instead of polling SQLite's busy timeout, whose sleeps would
// show as latency under load. Given a checkpointer, the connection leaves the
// copying of the log back into the file to it.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "store/database.h"
#include "store/sqlite_connection.h"
#include "store/wal_checkpointer.h"

struct sqlite3_stmt;

namespace tapro {

class SqliteDatabase : public Database {
 public:
  explicit SqliteDatabase(const std::string& path, std::shared_ptr<WriteLock> write_lock = nullptr,
                          WalCheckpointer* checkpointer = nullptr);
  ~SqliteDatabase() override;

  Rows query(const std::string& sql, const Params& params = {}) override;
  std::int64_t execute(const std::string& sql, const Params& params = {}) override;
  void begin_write() override;
  void commit() override;
  void rollback() override;
  bool in_transaction() override;

 private:
  sqlite3_stmt* prepare(const std::string& sql, const Params& params);
  [[noreturn]] void fail(const std::string& sql);

  SqliteConnection connection_;
  std::shared_ptr<WriteLock> write_lock_;
  std::unique_lock<WriteLock> writing_;
  std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

}  // namespace tapro
