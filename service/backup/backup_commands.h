// tapro-service's commands beside serving: "backup DIR" and "restore FILE",
// on the database the service's --database or TAPRO_DATABASE names.
#pragma once

#include <optional>
#include <string>

namespace tapro {

// Nothing when argv names no command (the service then starts); else runs
// it and answers its exit code: 0 done, 1 failed, 2 bad arguments.
std::optional<int> run_backup_command(int argc, const char* const* argv);

// The commands' lines of tapro-service --help.
std::string backup_commands_usage();

}  // namespace tapro
