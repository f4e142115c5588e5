// A SQLite file opened without the service's settings (no write-ahead log, no
// file created when missing): for the copies that backups and restores make.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

struct sqlite3;

namespace tapro {

class SqliteFile {
 public:
  // Throws std::runtime_error naming the file and SQLite's reason.
  explicit SqliteFile(const std::filesystem::path& path);

  // These throw std::runtime_error with SQLite's reason alone: the caller
  // knows which file it means.
  void execute(const std::string& sql);
  // The first column of the first row of `sql`, as text; empty for no row.
  std::string single_value(const std::string& sql);
  sqlite3* handle() const { return db_.get(); }

 private:
  struct Closer {
    void operator()(sqlite3* db) const;
  };
  std::unique_ptr<sqlite3, Closer> db_;
};

}  // namespace tapro
