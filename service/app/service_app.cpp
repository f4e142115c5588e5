#include "app/service_app.h"

#include <mutex>

#include "app/service_handler.h"
#include "store/migrations.h"
#include "store/sqlite_database.h"
#include "store/write_batcher.h"

namespace tapro {

ServiceApp::ServiceApp(asio::io_context& io, ServiceConfig config) : config_(std::move(config)) {
  {
    SqliteDatabase database(config_.database_path);
    apply_migrations(database);
  }
  // The workers' writers queue on one in-process lock: under SQLite's busy
  // back-off alone a waiting writer can sleep for seconds while the others
  // keep the file, and fail once its busy timeout runs out.
  auto write_lock = std::make_shared<WriteLock>();
  checkpointer_ = std::make_unique<WalCheckpointer>(config_.database_path, write_lock);
  const auto open_connection = [this, write_lock] {
    return std::make_unique<SqliteDatabase>(config_.database_path, write_lock, checkpointer_.get());
  };
  pool_ = std::make_unique<WorkerPool>(config_.workers, open_connection,
                                       std::make_unique<WriteBatcher>(open_connection()));
  events_ = std::make_unique<EventHub>(io, config_.heartbeat, config_.clock, config_.streams);
  context_ = std::make_unique<ServiceContext>(*pool_, *events_, config_.hash_cost, config_.clock);
}

HttpServer::Handler ServiceApp::handler() {
  return
      [handler = std::make_shared<ServiceHandler>(CorsPolicy(config_.allowed_origins), *context_)](
          const Request& request) { return (*handler)(request); };
}

}  // namespace tapro
