// The data is the business's: its folders and files are the service account's
// alone. SQLite gives the log files beside a database the file's own mode.
#pragma once

#include <filesystem>

namespace tapro {

// Makes each missing folder of `folder` with mode 0700; existing ones keep
// theirs. Failures are left to the open that follows, which names its reason.
void create_private_folders(const std::filesystem::path& folder);

// Creates `path` empty with mode 0600 when it does not exist yet.
void create_private_file(const std::filesystem::path& path);

}  // namespace tapro
