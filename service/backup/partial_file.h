// A file being written under a temporary name beside its final one, mode
// 0600. It takes its final name in one rename once whole and on disk;
// dropped before that, it is removed with any SQLite journal of its own.
#pragma once

#include <filesystem>

namespace tapro {

class PartialFile {
 public:
  // Creates `path` empty, replacing what an interrupted run left there.
  explicit PartialFile(std::filesystem::path path);
  ~PartialFile();
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Flushes the file, renames it over `target` and flushes the folder, so
  // that the new name survives a power cut. Throws std::runtime_error.
  void rename_to(const std::filesystem::path& target);

 private:
  std::filesystem::path path_;
  bool renamed_ = false;
};

// Flushes `path` (a file or folder) to disk; throws std::runtime_error.
void flush_to_disk(const std::filesystem::path& path);

}  // namespace tapro
