// tapro-service: Tapro's HTTP/JSON service.
#include <malloc.h>

#include <iostream>

#include "app/descriptor_limit.h"
#include "app/log_line.h"
#include "app/service_app.h"
#include "app/service_options.h"
#include "backup/backup_commands.h"
#include "demo/demo_business.h"
#include "http/json.h"
#include "http/run_until_signal.h"
#include "operators/first_operator.h"
#include "setup/setup_code.h"
#include "store/database_use_lock.h"
#include "store/open_database.h"
#include "store/writable_storage.h"

namespace {

using namespace tapro;

// Start-up work on the database before serving: the first operator and,
// with --demo, the demo business; while no business exists, the set-up
// code. Passwords and codes shown here are shown only once.
void prepare_accounts(const ServiceOptions& options, ServiceContext& context) {
  const auto connection = open_database(options.database);
  Database& database = *connection;
  const TimePoint now = context.clock();
  if (const auto generated = ensure_first_operator(
          database, context.hasher, options.operator_username, options.operator_password, now)) {
    std::cout << "Created the operator account \"" << options.operator_username
              << "\" with the password " << *generated
              << " (shown only now; change it in the operator console)" << std::endl;
  }
  if (options.demo) {
    const DemoAccounts demo = prepare_demo_business(database, context.hasher, now);
    std::cout << "Demo business ready. Sign in as " << demo.admin_username << " / "
              << demo.admin_password << " (administrator) or " << demo.bartender_username << " / "
              << demo.bartender_password << " (bartender)" << std::endl;
  }
  if (const auto line = setup_code_announcement(database, context.setup_code)) {
    std::cout << *line << std::endl;
  }
}

// A list answer of a large catalogue takes megabytes for a moment. Left to
// itself, the allocator hands such blocks back to the system after each
// answer and takes them again, page fault by page fault, for the next one;
// keeping up to this much makes them come from memory already held.
void keep_freed_memory_for_reuse() {
  constexpr int kLargeBlock = 64 * 1024 * 1024;
  mallopt(M_MMAP_THRESHOLD, kLargeBlock);
  mallopt(M_TRIM_THRESHOLD, 2 * kLargeBlock);
}

// Held while the service runs on a SQLite file, so that a restore refuses to
// replace it; none for PostgreSQL. Taken before the schema is brought up to
// date, once the folder is known to be writable (whose refusal says why best).
std::unique_ptr<DatabaseUseLock> lock_for_serving(const DatabaseLocation& database) {
  if (database.kind != DatabaseLocation::Kind::sqlite) return nullptr;
  require_writable_sqlite_storage(database.target);
  try {
    return std::make_unique<DatabaseUseLock>(database.target, DatabaseUseLock::Use::shared);
  } catch (const DatabaseInUse& error) {
    throw std::runtime_error(std::string(error.what()) + "; start the service when it is done");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto exit_code = run_backup_command(argc, argv)) return *exit_code;
  keep_freed_memory_for_reuse();
  ServiceOptions options;
  try {
    options = parse_service_options(argc, argv);
  } catch (const std::invalid_argument& error) {
    std::cerr << "tapro-service: " << error.what() << '\n';
    return 2;
  }
  if (options.show_help) {
    std::cout << service_usage() << backup_commands_usage();
    return 0;
  }
  if (options.show_version) {
    std::cout << "tapro-service " << TAPRO_VERSION << '\n';
    return 0;
  }

  try {
    // Before the server: its connection cap stays below the limit it finds.
    const std::size_t descriptors = raise_descriptor_limit();
    const auto serving = lock_for_serving(options.database);
    asio::io_context io;
    ServiceApp app(io, {.database = options.database,
                        .allowed_origins = options.allowed_origins,
                        .streams = options.streams,
                        .log_requests = options.log_requests});
    HttpServer server(io, options.listen, app.handler(), json_error, options.limits);
    std::cout << "tapro-service listening on " << endpoint_url(server.local_endpoint())
              << " (database " << shown_location(options.database)
              << ", descriptors: " << descriptors << ")" << std::endl;
    // Requests wait in the socket's queue until run_until_signal starts serving.
    prepare_accounts(options, app.context());
    run_until_signal(io, server, [&app] { app.stop(); });
    std::cout << "tapro-service stopped" << std::endl;
  } catch (const std::exception& error) {
    log_line(std::string("error: tapro-service failed: ") + error.what());
    return 1;
  }
  return 0;
}
