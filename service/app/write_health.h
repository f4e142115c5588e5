// Whether the database takes writes, as /health tells it. A probe write
// (store/write_probe.h) runs at most once per `interval`, however often
// /health is asked, so polling costs next to nothing; in between, and while
// a probe is under way, the last outcome stands. Used on the io thread only.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "store/worker_pool.h"

namespace tapro {

class WriteHealth {
 public:
  struct State {
    bool ok = true;
    std::string message;  // why writes fail, fit to show anyone; empty when they work
  };

  explicit WriteHealth(WorkerPool& pool,
                       std::chrono::steady_clock::duration interval = std::chrono::seconds(2));

  asio::awaitable<State> current();

 private:
  WorkerPool& pool_;
  std::chrono::steady_clock::duration interval_;
  State last_;
  std::optional<std::chrono::steady_clock::time_point> probed_at_;
  bool probing_ = false;
};

}  // namespace tapro
