// The backups in a folder: files named "tapro-YYYYMMDD-HHMMSS.db", whose
// names sort in time order. Other files there are never touched.
#pragma once

#include <filesystem>
#include <string>

namespace tapro {

std::string backup_file_name(const std::string& stamp);

// Removes all but the `keep` newest backups in `folder`.
void keep_newest_backups(const std::filesystem::path& folder, std::size_t keep);

}  // namespace tapro
