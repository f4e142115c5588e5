// The check, before a SQLite file is opened, that the service can write
// where it keeps it. SQLite itself opens a file it may not write read-only
// without a word, and every write then fails; it also writes its log files
// beside the database, so the folder must be writable too.
#pragma once

#include <string>

namespace tapro {

// Creates the database's folder when missing. Throws std::runtime_error
// naming the file or folder and why it cannot be written: "read-only" for a
// read-only file system, "permission denied for account NAME" for the
// account the service runs as.
void require_writable_sqlite_storage(const std::string& path);

}  // namespace tapro
