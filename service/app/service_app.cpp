#include "app/service_app.h"

#include "app/service_handler.h"
#include "store/migrations.h"
#include "store/sqlite_database.h"

namespace tapro {

ServiceApp::ServiceApp(asio::io_context& io, ServiceConfig config) : config_(std::move(config)) {
  {
    SqliteDatabase database(config_.database_path);
    apply_migrations(database);
  }
  pool_ = std::make_unique<WorkerPool>(
      config_.workers, [this] { return std::make_unique<SqliteDatabase>(config_.database_path); });
  events_ = std::make_unique<EventHub>(io, config_.heartbeat);
  context_ = std::make_unique<ServiceContext>(*pool_, *events_, config_.hash_cost, config_.clock);
}

HttpServer::Handler ServiceApp::handler() {
  return
      [handler = std::make_shared<ServiceHandler>(CorsPolicy(config_.allowed_origins), *context_)](
          const Request& request) { return (*handler)(request); };
}

}  // namespace tapro
