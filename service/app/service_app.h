// The whole service on one io_context: the database workers (after the
// schema is brought up to date), the live events, and the request handler.
// It refuses to start on a database it cannot write, saying why.
// main() and the HTTP tests build it the same way; tests pass a lower
// password-hash cost, a movable clock and a short heartbeat.
#pragma once

#include <memory>

#include "api/service_context.h"
#include "http/cors.h"
#include "http/server.h"
#include "peers/peer_listener.h"
#include "store/database_location.h"
#include "store/wal_checkpointer.h"

namespace tapro {

struct ServiceConfig {
  DatabaseLocation database;
  std::vector<std::string> allowed_origins;
  HashCost hash_cost = HashCost::interactive();
  Clock clock = system_clock();
  std::chrono::milliseconds heartbeat = std::chrono::seconds(15);
  std::size_t workers = 4;
  StreamLimits streams;
  // A log line per request (app/service_handler.h); main sets it from the
  // flags, tests leave it off.
  bool log_requests = false;
};

class ServiceApp {
 public:
  ServiceApp(asio::io_context& io, ServiceConfig config);

  HttpServer::Handler handler();
  ServiceContext& context() { return *context_; }
  // Ends the open event streams, so that the io_context can wind down.
  void stop() { events_->close_all(); }

 private:
  WorkerPool::ConnectionFactory sqlite_connections();
  std::unique_ptr<WriteBatcher> business_writers(
      const WorkerPool::ConnectionFactory& open_connection) const;

  ServiceConfig config_;
  // Before the pool: its connections report their commits to it until the end.
  std::unique_ptr<WalCheckpointer> checkpointer_;
  std::unique_ptr<WorkerPool> pool_;
  std::unique_ptr<EventHub> events_;
  std::unique_ptr<ServiceContext> context_;
  std::unique_ptr<PeerListener> peers_;  // PostgreSQL only
};

}  // namespace tapro
