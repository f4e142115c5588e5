// Time from starting the shell to its page's load event, under a display
// (run it through scripts/with-xvfb). Uses the window tests' probe shell, whose page posts
// to a stand-in service as the first thing in its load handler; the time
// therefore includes that one post_api call (well under a millisecond).
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include "local_service.h"
#include "support/child_process.h"
#include "support/temporary_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

bool loaded(const tapro::shell::testing::LocalService& service) {
  for (const auto& request : service.received()) {
    if (request.target == "/api/loaded") return true;
  }
  return false;
}

double one_start(const std::filesystem::path& home) {
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
  // A new till's start: no service chosen, so none of its own to start.
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  unsetenv("TAPRO_SERVICE");
  tapro::shell::testing::LocalService service;
  const auto start = Clock::now();
  tapro::testing::ChildProcess probe(TAPRO_WINDOW_PROBE, {service.prefix()});
  while (!loaded(service)) {
    if (Clock::now() - start > std::chrono::seconds(60)) {
      probe.send_signal(SIGKILL);
      throw std::runtime_error("no load event within a minute; the shell said:\n" +
                               probe.read_error_output());
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;
  probe.send_signal(SIGTERM);
  probe.wait();
  return elapsed.count();
}

}  // namespace

int main() try {
  if (getenv("DISPLAY") == nullptr) {
    std::cerr << "shell_start_bench needs a display; run it through scripts/with-xvfb\n";
    return 2;
  }
  tapro::testing::TemporaryFolder home;
  std::vector<double> times;
  for (int run = 0; run < 7; ++run) times.push_back(one_start(home.path()));
  std::cout << "first start (empty data store): " << times.front() << " ms\n";
  times.erase(times.begin());
  std::sort(times.begin(), times.end());
  std::cout << "later starts: median " << times[times.size() / 2] << " ms, min " << times.front()
            << " ms, max " << times.back() << " ms\n";
} catch (const std::exception& error) {
  std::cerr << "shell_start_bench: " << error.what() << "\n";
  return 1;
}
