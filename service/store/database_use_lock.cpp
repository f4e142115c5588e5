/*
 * Takes a flock on a file beside the database and holds it through an open descriptor for the
 * object's lifetime.
 */
#include "store/database_use_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "store/private_files.h"

namespace tapro {

DatabaseUseLock::DatabaseUseLock(const std::string& database_path, Use use) {
  const std::string path = database_path + ".lock";
  const auto folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) create_private_folders(folder);
  // O_CLOEXEC keeps a program started by this process from inheriting the descriptor and holding
  // the lock on.
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    throw std::runtime_error("cannot open the lock file " + path + ": " + std::strerror(errno));
  }
  if (::flock(fd_, (use == Use::shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
    // Saved before close(), which may change errno; the descriptor is closed by hand because a
    // throwing constructor never runs its destructor.
    const int error = errno;
    ::close(fd_);
    if (error == EWOULDBLOCK) {
      throw DatabaseInUse(use == Use::shared
                              ? "the database " + database_path + " is being restored"
                              : "a tapro-service is using the database " + database_path +
                                    "; stop it first");
    }
    throw std::runtime_error("cannot lock " + path + ": " + std::strerror(error));
  }
}

// Closing the descriptor releases the lock; the lock file itself stays.
DatabaseUseLock::~DatabaseUseLock() { ::close(fd_); }

}  // namespace tapro
