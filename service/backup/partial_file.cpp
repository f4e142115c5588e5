/*
 * Holds a file under a temporary name until it is complete: the constructor creates it empty, the
 * owner fills it, and rename_to publishes it. Without that rename, the destructor deletes it with
 * any SQLite side files.
 */
#include "backup/partial_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace tapro {
namespace {

void remove_with_journals(const std::filesystem::path& path) {
  std::error_code ignored;
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
    std::filesystem::remove(path.string() + suffix, ignored);
  }
}

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path,
                       int error = errno) {
  throw std::runtime_error("cannot " + what + " " + path.string() + ": " + std::strerror(error));
}

}  // namespace

PartialFile::PartialFile(std::filesystem::path path) : path_(std::move(path)) {
  remove_with_journals(path_);
  // O_EXCL insists on a new file, and 0600 lets only its owner read it.
  const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) fail("create", path_);
  ::close(fd);
}

PartialFile::~PartialFile() {
  if (!renamed_) remove_with_journals(path_);
}

void PartialFile::rename_to(const std::filesystem::path& target) {
  // Contents reach the disk before the rename, so a power cut can't leave the final name on
  // half-written data; flushing the folder afterwards makes the rename itself last.
  flush_to_disk(path_);
  if (::rename(path_.c_str(), target.c_str()) != 0) fail("rename to " + target.string(), path_);
  renamed_ = true;
  flush_to_disk(target.parent_path().empty() ? "." : target.parent_path());
}

void flush_to_disk(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail("open", path);
  // Saved at once, because close may change errno before fail reports it.
  const int error = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  if (error != 0) fail("flush", path, error);
}

}  // namespace tapro
