/*
 * Creates folders and files with owner-only modes, ignoring failures.
 */
#include "store/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tapro {

void create_private_folders(const std::filesystem::path& folder) {
  std::filesystem::path made;
  for (const auto& part : folder) {
    // For /a/b this tries /, /a and /a/b in turn.
    made /= part;
    ::mkdir(made.c_str(), 0700);
  }
}

void create_private_file(const std::filesystem::path& path) {
  // O_EXCL makes an existing file fail here, untouched.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
}

}  // namespace tapro
