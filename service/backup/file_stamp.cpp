/*
 * Formats a time to whole seconds in UTC, so two calls within one second can give the same text.
 */
#include "backup/file_stamp.h"

#include <ctime>

namespace tapro {

std::string file_stamp(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
  return text;
}

}  // namespace tapro
