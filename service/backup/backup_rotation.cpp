/*
 * Names backups and prunes the oldest, judging age by the name alone and not by the file's times.
 */
#include "backup/backup_rotation.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace tapro {
namespace {

bool is_backup_name(const std::string& name) {
  constexpr std::string_view kShape = "tapro-00000000-000000.db";
  if (name.size() != kShape.size()) return false;
  for (std::size_t at = 0; at < name.size(); ++at) {
    const bool digit = std::isdigit(static_cast<unsigned char>(name[at])) != 0;
    // A '0' in the shape stands for any digit; every other character must match exactly.
    if (kShape[at] == '0' ? !digit : name[at] != kShape[at]) return false;
  }
  return true;
}

}  // namespace

std::string backup_file_name(const std::string& stamp) { return "tapro-" + stamp + ".db"; }

void keep_newest_backups(const std::filesystem::path& folder, std::size_t keep) {
  std::vector<std::filesystem::path> backups;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file() && is_backup_name(entry.path().filename().string())) {
      backups.push_back(entry.path());
    }
  }
  // Also keeps the unsigned subtraction below from wrapping round when there are fewer backups
  // than `keep`.
  if (backups.size() <= keep) return;
  // One folder and one name shape make path order time order, oldest first: of 5 backups with
  // `keep` 3, the first 2 go.
  std::sort(backups.begin(), backups.end());
  for (std::size_t at = 0; at < backups.size() - keep; ++at) std::filesystem::remove(backups[at]);
}

}  // namespace tapro
