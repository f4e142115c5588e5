#include "app/log_line.h"

#include <unistd.h>

#include <string>

#include "api/clock.h"

namespace tapro {

void log_line(std::string_view text) {
  std::string line = iso_time(std::chrono::system_clock::now());
  line += ' ';
  line += text;
  line += '\n';
  // A journal that cannot take the line has nowhere to report that either.
  [[maybe_unused]] const auto written = ::write(STDERR_FILENO, line.data(), line.size());
}

}  // namespace tapro
