// One open SQLite database file, in write-ahead-log mode so that readers and
// the one writer do not block each other, with a busy timeout so that a
// writer waits for another instead of failing at once.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace tapro {

class SqliteConnection {
 public:
  // Creates the file and its folder when missing, readable by the service's
  // account only (an existing one keeps its mode). Throws std::runtime_error
  // naming the file and SQLite's reason when it cannot be opened as a database.
  explicit SqliteConnection(const std::string& path,
                            std::chrono::milliseconds busy_timeout = std::chrono::seconds(5));

  // Runs statements that return no rows; throws as fail() does.
  void execute(const std::string& sql);
  // Throws what the connection's last failure means: UniqueViolation for a
  // broken unique rule, StorageFailure naming the file for a full disk or a
  // file that cannot be written, else std::runtime_error with `reason`.
  [[noreturn]] void fail(const std::string& reason, std::string_view sql) const;
  std::string journal_mode();

  sqlite3* handle() const { return db_.get(); }

 private:
  struct Closer {
    void operator()(sqlite3* db) const;
  };
  std::unique_ptr<sqlite3, Closer> db_;
  std::string path_;
};

}  // namespace tapro
