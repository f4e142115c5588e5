/*
 * Walks the web folder once, collecting files to bundle and folders to watch, then sorts the files
 * because directory iteration has no fixed order.
 */
#include "web_folder_scan.h"

#include <algorithm>
#include <stdexcept>

namespace tapro::bundle {

namespace fs = std::filesystem;

WebFolderScan scan_web_folder(const fs::path& root) {
  if (!fs::is_directory(root)) throw std::runtime_error(root.string() + " is not a folder");
  WebFolderScan scan;
  scan.folders.push_back(root);
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const fs::directory_entry& item = *it;
    if (item.is_directory()) {
      // Only depth 0 counts, so docs/downloads is still bundled. The skipped folder also stays out
      // of `folders`, so a new installer inside it does not count as a change.
      if (it.depth() == 0 && item.path().filename() == kDownloadsFolder) {
        it.disable_recursion_pending();
        continue;
      }
      scan.folders.push_back(item.path());
    } else if (item.is_regular_file() && item.path().extension() != kSourceMapExtension) {
      scan.files.push_back(
          {"/" + item.path().lexically_relative(root).generic_string(), item.path()});
    }
  }
  std::sort(scan.files.begin(), scan.files.end(),
            [](const WebFile& a, const WebFile& b) { return a.key < b.key; });
  return scan;
}

}  // namespace tapro::bundle
