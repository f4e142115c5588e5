#include "app/service_app.h"

#include "app/service_handler.h"
#include "store/migrations.h"
#include "store/open_database.h"
#include "store/sqlite_database.h"
#include "store/write_batcher.h"
#include "store/write_probe.h"

namespace tapro {

namespace {

// Brings the schema up to date and makes sure a write can be committed, so a
// service that cannot write stops at once instead of failing every sign-in.
// The program has checked a SQLite file's storage before taking its lock.
void prepare_database(const DatabaseLocation& location) {
  const auto connection = open_database(location);
  try {
    apply_migrations(*connection);
    probe_write(*connection);
  } catch (const StorageFailure& failure) {
    throw std::runtime_error(std::string("cannot write the database: ") + failure.what());
  }
}

}  // namespace

ServiceApp::ServiceApp(asio::io_context& io, ServiceConfig config) : config_(std::move(config)) {
  prepare_database(config_.database);
  const bool sqlite = config_.database.kind == DatabaseLocation::Kind::sqlite;
  const WorkerPool::ConnectionFactory open_connection =
      sqlite ? sqlite_connections()
             : [location = config_.database] { return open_database(location); };
  pool_ = std::make_unique<WorkerPool>(config_.workers, open_connection,
                                       sqlite ? std::make_unique<WriteBatcher>(open_connection())
                                              : business_writers(open_connection));
  events_ = std::make_unique<EventHub>(io, config_.heartbeat, config_.clock, config_.streams);
  context_ = std::make_unique<ServiceContext>(*pool_, *events_, config_.hash_cost, config_.clock);
  if (!sqlite) peers_ = std::make_unique<PeerListener>(config_.database.target, *context_);
}

// The workers' writers queue on one in-process lock: under SQLite's busy
// back-off alone a waiting writer can sleep for seconds while the others keep
// the file, and fail once its busy timeout runs out. On PostgreSQL the server
// makes the writers of every instance take turns.
WorkerPool::ConnectionFactory ServiceApp::sqlite_connections() {
  auto write_lock = std::make_shared<WriteLock>();
  const std::string& path = config_.database.target;
  checkpointer_ = std::make_unique<WalCheckpointer>(path, write_lock);
  return [this, write_lock, path] {
    return std::make_unique<SqliteDatabase>(path, write_lock, checkpointer_.get());
  };
}

// SQLite has one writer however many connections wait on it; PostgreSQL
// commits the writes of different businesses side by side, one connection
// each.
std::unique_ptr<WriteBatcher> ServiceApp::business_writers(
    const WorkerPool::ConnectionFactory& open_connection) const {
  std::vector<std::unique_ptr<Database>> connections;
  for (std::size_t n = 0; n < config_.workers; ++n) connections.push_back(open_connection());
  return std::make_unique<WriteBatcher>(std::move(connections));
}

HttpServer::Handler ServiceApp::handler() {
  return [handler = std::make_shared<ServiceHandler>(CorsPolicy(config_.allowed_origins), *context_,
                                                     config_.log_requests)](
             const Request& request) { return (*handler)(request); };
}

}  // namespace tapro
