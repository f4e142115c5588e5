/*
 * Swaps a checked copy of a backup in for the database while holding the database's lock alone.
 * The copy is made and examined first, so a failure up to there leaves the current database as it
 * was. Then the old file gets a second name, its log moves to that name, and only then does the
 * copy take over the database's path; that order keeps the old log from lying beside the new file.
 */
#include "backup/database_restore.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "backup/file_stamp.h"
#include "backup/partial_file.h"
#include "backup/sqlite_file.h"
#include "store/database_use_lock.h"
#include "store/migrations.h"

namespace tapro {
namespace {

void copy_contents(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::ifstream in(from, std::ios::binary);
  // Into the file PartialFile made, so that it keeps its mode.
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  if (!in) throw std::runtime_error("cannot read " + from.string());
  out << in.rdbuf();
  out.flush();
  if (!out) throw std::runtime_error("cannot write " + to.string() + " (is the disk full?)");
}

// Answers the highest version in schema_versions, which the caller compares with the newest this
// program knows. `shown` is the backup's own path for messages, since the candidate is a copy
// under another name.
int schema_version(SqliteFile& candidate, const std::string& shown) {
  try {
    if (candidate.single_value("PRAGMA quick_check") != "ok") {
      // Caught just below, so that damage found by the check and errors thrown while checking get
      // the same message.
      throw std::runtime_error("it is damaged");
    }
  } catch (const std::runtime_error& error) {
    throw std::runtime_error(shown + " is not a whole SQLite database (" + error.what() + ")");
  }
  const bool has_versions =
      !candidate
           .single_value(
               "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schema_versions'")
           .empty();
  const std::string text =
      has_versions ? candidate.single_value("SELECT MAX(version) FROM schema_versions") : "";
  // Stays 0 when the text is empty or no number, and so falls under the refusal below.
  int version = 0;
  std::from_chars(text.data(), text.data() + text.size(), version);
  if (version <= 0) {
    throw std::runtime_error(shown + " is not a Tapro database: it holds no schema_versions");
  }
  return version;
}

}  // namespace

KeptDatabase restore_database(const std::string& database_path, const std::filesystem::path& backup,
                              std::chrono::system_clock::time_point now) {
  // Declared first and so released last, after the rename and after `restored` has cleaned up.
  const DatabaseUseLock alone(database_path, DatabaseUseLock::Use::alone);
  if (!std::filesystem::is_regular_file(backup)) {
    throw std::runtime_error("there is no file at " + backup.string());
  }
  PartialFile restored(database_path + ".restoring");
  copy_contents(backup, restored.path());
  {
    // The inner block ends the candidate's life before its file is renamed into place.
    SqliteFile candidate(restored.path());
    const int version = schema_version(candidate, backup.string());
    if (version > latest_schema_version()) {
      throw std::runtime_error(backup.string() + " comes from a later Tapro (schema version " +
                               std::to_string(version) + "; this one knows up to " +
                               std::to_string(latest_schema_version()) +
                               "): restore it with that release");
    }
    // The restored file stands alone; the service turns its log on again.
    candidate.execute("PRAGMA journal_mode=DELETE");
  }

  KeptDatabase kept;
  if (std::filesystem::exists(database_path)) {
    kept = database_path + ".before-restore-" + file_stamp(now);
    // A hard link, not a rename: the database's path never goes missing, and link fails if the
    // kept name already exists, where a rename would overwrite it.
    if (::link(database_path.c_str(), kept->c_str()) != 0) {
      throw std::runtime_error("cannot keep the current database as " + kept->string() + ": " +
                               std::strerror(errno));
    }
    // Its log holds writes not yet in the file: it goes with the kept copy,
    // and must never be read as the restored file's.
    const std::string log = database_path + "-wal";
    if (std::filesystem::exists(log)) std::filesystem::rename(log, kept->string() + "-wal");
    std::filesystem::remove(database_path + "-shm");
  }
  // Replaces only the name; the old contents live on under the link made above.
  restored.rename_to(database_path);
  return kept;
}

}  // namespace tapro
