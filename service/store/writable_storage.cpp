#include "store/writable_storage.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace tapro {
namespace {

std::string account_name() {
  const uid_t uid = geteuid();
  if (const passwd* entry = getpwuid(uid)) return entry->pw_name;
  return "uid " + std::to_string(uid);
}

std::string reason_of(int error) {
  if (error == EROFS) return "read-only";
  if (error == EACCES || error == EPERM) return "permission denied for account " + account_name();
  return std::strerror(error);
}

// Throws unless the service's own account (not the one that started it) may
// write `path`; a missing file is no fault, SQLite creates it.
void require_writable(const std::string& what, const std::filesystem::path& path) {
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT) return;
  throw std::runtime_error("cannot write the " + what + " " + path.string() + ": " +
                           reason_of(errno) +
                           "; make it writable for the service or choose another with --database");
}

}  // namespace

void require_writable_sqlite_storage(const std::string& path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  std::filesystem::path existing = folder;
  while (!std::filesystem::exists(existing) && existing.has_parent_path()) {
    existing = existing.parent_path();
  }
  for (const char* suffix : {"", "-wal", "-shm"}) {
    require_writable("database file", path + suffix);
  }
  // The folders yet to be made are made in the nearest one that exists.
  require_writable("database folder", existing);
}

}  // namespace tapro
