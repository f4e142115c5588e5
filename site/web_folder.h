// Reads files of the web folder by URL path, never outside it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tapro::site {

class WebFolder {
 public:
  // Throws std::invalid_argument when `root` is not a readable folder.
  explicit WebFolder(const std::filesystem::path& root);

  enum class Outcome { found, missing, read_error };
  struct File {
    Outcome outcome;
    std::string contents;
  };
  struct Place {
    Outcome outcome;
    std::filesystem::path path;  // the regular file, when found
  };

  // The file a decoded-or-not URL path names. Paths that would leave the
  // folder (.. segments, encoded slashes or NUL bytes, symbolic links that
  // point out, over-long paths) and hidden files or folders (a segment
  // starting with '.') are missing; a folder is a read error.
  Place locate(std::string_view url_path) const;
  // The same file's contents.
  File read(std::string_view url_path) const;

 private:
  std::filesystem::path root_;
};

}  // namespace tapro::site
