// Lists every file under the web folder, hidden ones included, with the asset
// key it is served under; all but the top-level downloads folder, whose
// installers the site offers and the application never carries (a package
// built into www/downloads/ would otherwise travel inside the next one), and
// the source maps, which are for development only.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tapro::bundle {

inline constexpr std::string_view kDownloadsFolder = "downloads";
inline constexpr std::string_view kSourceMapExtension = ".map";

struct WebFile {
  std::string key;  // "/" + the path relative to the folder, with "/" between names
  std::filesystem::path path;
};

struct WebFolderScan {
  std::vector<WebFile> files;  // sorted by key, so the output is reproducible
  // The folder and every folder inside it: adding or removing a file changes
  // one of their modification times, which is how the build notices.
  std::vector<std::filesystem::path> folders;
};

// Throws std::runtime_error when `root` is not a folder.
WebFolderScan scan_web_folder(const std::filesystem::path& root);

}  // namespace tapro::bundle
