// A consistent copy of a SQLite database taken while the service writes to
// it: SQLite's online backup reads one snapshot, so the copy holds every
// write committed before it began and none half done. The copy is written
// under a hidden name and renamed when whole, so a folder of backups never
// shows a partial one.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace tapro {

// Writes `folder`/tapro-YYYYMMDD-HHMMSS.db (made with the folder when
// missing, both the account's alone), then keeps only the `keep` newest
// backups there. Answers the file written; throws std::runtime_error saying
// what failed.
std::filesystem::path back_up_database(const std::string& database_path,
                                       const std::filesystem::path& folder, std::size_t keep,
                                       std::chrono::system_clock::time_point now);

}  // namespace tapro
