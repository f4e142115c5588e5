// Hears the changes other service instances on the same PostgreSQL database
// commit, on a connection and thread of its own, and applies them here: the
// events go to this instance's streams, outdated answers and sessions are
// forgotten, ended sign-ins lose their streams. When the connection drops it
// connects again, listens again, forgets everything it kept meanwhile and
// ends its streams, whose clients open them again and read afresh, since it
// may have missed changes while it was away.
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "api/service_context.h"

namespace tapro {

class PeerListener {
 public:
  // Listens before it returns, so no change committed afterwards is missed;
  // throws when the database cannot be reached.
  PeerListener(std::string url, ServiceContext& context);
  ~PeerListener();
  PeerListener(const PeerListener&) = delete;
  PeerListener& operator=(const PeerListener&) = delete;

 private:
  class Connection;
  void run(std::unique_ptr<Connection> connection);

  std::string url_;
  ServiceContext& context_;
  int wake_fds_[2] = {-1, -1};  // a pipe that ends the wait for notifications
  std::atomic<bool> stopping_ = false;
  std::thread thread_;
};

}  // namespace tapro
