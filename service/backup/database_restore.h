// Puts a backup back in place of a SQLite database, with no service using
// it. The backup is copied beside the database and checked there (a SQLite
// file, whole, holding Tapro's tables at a version this program can bring
// up to date), so a bad file never replaces anything. The database it
// replaces is kept, with its write-ahead log, under a name of its own; the
// new one takes its place in one rename.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace tapro {

// The old database's new name; nothing when there was none.
using KeptDatabase = std::optional<std::filesystem::path>;

// Throws DatabaseInUse (store/database_use_lock.h) while a service or backup
// uses the database, std::runtime_error saying what is wrong otherwise.
KeptDatabase restore_database(const std::string& database_path, const std::filesystem::path& backup,
                              std::chrono::system_clock::time_point now);

}  // namespace tapro
