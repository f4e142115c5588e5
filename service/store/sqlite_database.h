// The storage interface on one SQLite connection. Prepared statements are
// kept per SQL text, so a repeated query is parsed once per connection.
#pragma once

#include <map>
#include <memory>

#include "store/database.h"
#include "store/sqlite_connection.h"

struct sqlite3_stmt;

namespace tapro {

class SqliteDatabase : public Database {
 public:
  explicit SqliteDatabase(const std::string& path);
  ~SqliteDatabase() override;

  Rows query(const std::string& sql, const Params& params = {}) override;
  std::int64_t execute(const std::string& sql, const Params& params = {}) override;
  void begin_write() override;
  void commit() override;
  void rollback() override;

 private:
  sqlite3_stmt* prepare(const std::string& sql, const Params& params);
  [[noreturn]] void fail(const std::string& sql);

  SqliteConnection connection_;
  std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

}  // namespace tapro
