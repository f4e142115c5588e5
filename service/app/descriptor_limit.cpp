#include "app/descriptor_limit.h"

#include <sys/resource.h>

#include <fstream>

namespace tapro {
namespace {

// An unlimited hard limit cannot be the soft one; the kernel's ceiling can.
rlim_t highest_allowed(rlim_t hard) {
  if (hard != RLIM_INFINITY) return hard;
  rlim_t ceiling = 0;
  std::ifstream("/proc/sys/fs/nr_open") >> ceiling;
  return ceiling > 0 ? ceiling : hard;
}

}  // namespace

std::size_t raise_descriptor_limit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  const rlim_t wanted = highest_allowed(limit.rlim_max);
  if (limit.rlim_cur < wanted) {
    rlimit raised = limit;
    raised.rlim_cur = wanted;
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  return static_cast<std::size_t>(limit.rlim_cur);
}

}  // namespace tapro
