// Who is using a SQLite database file, told by a lock on "<file>.lock"
// beside it: each service running on it holds it shared, a restore holds it
// alone. So a restore never replaces a file a service has open, and a service
// never starts on a file being replaced. SQLite's own locks cannot tell: in
// write-ahead-log mode they are held only while a transaction runs. The lock
// goes with the process, however it ends.
#pragma once

#include <stdexcept>
#include <string>

namespace tapro {

// Another process holds the lock in the way that excludes this one.
class DatabaseInUse : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DatabaseUseLock {
 public:
  enum class Use { shared, alone };

  // Never waits. Throws DatabaseInUse when the lock is held against `use`,
  // std::runtime_error naming the file when it cannot be made.
  DatabaseUseLock(const std::string& database_path, Use use);
  ~DatabaseUseLock();
  DatabaseUseLock(const DatabaseUseLock&) = delete;
  DatabaseUseLock& operator=(const DatabaseUseLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace tapro
