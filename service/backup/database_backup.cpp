#include "backup/database_backup.h"

#include <sqlite3.h>

#include <stdexcept>

#include "backup/backup_rotation.h"
#include "backup/file_stamp.h"
#include "backup/partial_file.h"
#include "backup/sqlite_file.h"
#include "store/private_files.h"

namespace tapro {
namespace {

// Copies every page in one step: one read transaction, so one snapshot.
// Copied in parts, a write between them would start the copy over.
void copy_all_pages(SqliteFile& source, SqliteFile& copy) {
  sqlite3_backup* backup = sqlite3_backup_init(copy.handle(), "main", source.handle(), "main");
  if (backup == nullptr) {
    throw std::runtime_error(std::string("cannot start the copy: ") +
                             sqlite3_errmsg(copy.handle()));
  }
  int status = SQLITE_OK;
  // Busy only while another process recovers the log; its busy handler waits.
  for (int attempt = 0; attempt < 50; ++attempt) {
    status = sqlite3_backup_step(backup, -1);
    if (status != SQLITE_BUSY && status != SQLITE_LOCKED) break;
    sqlite3_sleep(100);
  }
  sqlite3_backup_finish(backup);
  if (status != SQLITE_DONE) {
    throw std::runtime_error(std::string("the copy failed: ") + sqlite3_errstr(status));
  }
}

}  // namespace

std::filesystem::path back_up_database(const std::string& database_path,
                                       const std::filesystem::path& folder, std::size_t keep,
                                       std::chrono::system_clock::time_point now) {
  if (!std::filesystem::is_regular_file(database_path)) {
    throw std::runtime_error("there is no database at " + database_path +
                             "; give its place with --database sqlite:PATH or TAPRO_DATABASE");
  }
  create_private_folders(folder);
  if (!std::filesystem::is_directory(folder)) {
    throw std::runtime_error("cannot make the backup folder " + folder.string());
  }
  const std::filesystem::path target = folder / backup_file_name(file_stamp(now));
  const std::filesystem::path partial = folder / ("." + target.filename().string() + ".partial");
  PartialFile written(partial);
  try {
    SqliteFile source(database_path);
    SqliteFile copy(partial);
    copy_all_pages(source, copy);
    // The copy stands alone: no write-ahead log to carry beside it.
    copy.execute("PRAGMA journal_mode=DELETE");
  } catch (const std::runtime_error& error) {
    throw std::runtime_error("the backup of " + database_path + " into " + folder.string() +
                             " failed: " + error.what());
  }
  written.rename_to(target);
  keep_newest_backups(folder, keep);
  return target;
}

}  // namespace tapro
