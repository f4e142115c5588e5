// tapro-service: Tapro's HTTP/JSON service.
#include <iostream>

#include "app/service_handler.h"
#include "app/service_options.h"
#include "http/json.h"
#include "http/run_until_signal.h"
#include "store/sqlite_connection.h"

int main(int argc, char** argv) {
  using namespace tapro;
  ServiceOptions options;
  try {
    options = parse_service_options(argc, argv);
  } catch (const std::invalid_argument& error) {
    std::cerr << "tapro-service: " << error.what() << '\n';
    return 2;
  }
  if (options.show_help) {
    std::cout << service_usage();
    return 0;
  }

  try {
    if (options.database.kind != DatabaseLocation::Kind::sqlite) {
      throw std::runtime_error("PostgreSQL is not supported by this build yet; use sqlite:PATH");
    }
    SqliteConnection database(options.database.target);

    asio::io_context io;
    HttpServer server(io, options.listen, ServiceHandler(CorsPolicy(options.allowed_origins)),
                      json_error);
    std::cout << "tapro-service listening on " << endpoint_url(server.local_endpoint())
              << " (database " << options.database.target << ")" << std::endl;
    run_until_signal(io, server);
    std::cout << "tapro-service stopped" << std::endl;
  } catch (const std::exception& error) {
    std::cerr << "tapro-service: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
