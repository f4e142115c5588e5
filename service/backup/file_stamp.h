// The time in the names of backups and of databases kept before a restore:
// "20261219-014116", in UTC so that names sort in time order across clock
// changes.
#pragma once

#include <chrono>
#include <string>

namespace tapro {

std::string file_stamp(std::chrono::system_clock::time_point time);

}  // namespace tapro
