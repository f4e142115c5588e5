#include "web_folder_scan.h"

#include <algorithm>
#include <stdexcept>

namespace tapro::bundle {

namespace fs = std::filesystem;

WebFolderScan scan_web_folder(const fs::path& root) {
  if (!fs::is_directory(root)) throw std::runtime_error(root.string() + " is not a folder");
  WebFolderScan scan;
  scan.folders.push_back(root);
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    if (item.is_directory()) {
      scan.folders.push_back(item.path());
    } else if (item.is_regular_file()) {
      scan.files.push_back(
          {"/" + item.path().lexically_relative(root).generic_string(), item.path()});
    }
  }
  std::sort(scan.files.begin(), scan.files.end(),
            [](const WebFile& a, const WebFile& b) { return a.key < b.key; });
  return scan;
}

}  // namespace tapro::bundle
