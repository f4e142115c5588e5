// Reads files of the web folder by URL path, never outside it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tapro::site {

// A URL path as the folder reads it: percent-decoded once, with empty and "."
// segments dropped, "/" before each segment ("/" alone for none). Nothing when
// an escape is malformed, the path is over-long, or a segment is hidden (starts
// with '.', ".." too) or holds a NUL byte or a backslash.
std::optional<std::string> normal_path(std::string_view url_path);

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

  // The file a URL path names, read as normal_path reads it. Paths it refuses
  // and symbolic links that point out of the folder are missing; a folder is
  // a read error.
  Place locate(std::string_view url_path) const;
  // The same file's contents.
  File read(std::string_view url_path) const;

 private:
  std::filesystem::path root_;
};

}  // namespace tapro::site
