// One open SQLite database file, in write-ahead-log mode so that readers and
// the one writer do not block each other, with a busy timeout so that a
// writer waits for another instead of failing at once.
#pragma once

#include <chrono>
#include <memory>
#include <string>

struct sqlite3;

namespace tapro {

class SqliteConnection {
 public:
  // Creates the file and its folder when missing. Throws std::runtime_error
  // naming the file and SQLite's reason when it cannot be opened as a database.
  explicit SqliteConnection(const std::string& path,
                            std::chrono::milliseconds busy_timeout = std::chrono::seconds(5));

  // Runs statements that return no rows; throws std::runtime_error on failure.
  void execute(const std::string& sql);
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
