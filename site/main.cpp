// tapro-site: the development static server of Tapro's web folder, or with
// --public its public web host.
#include <iostream>

#include "dev_server.h"
#include "http/run_until_signal.h"
#include "site_handler.h"
#include "site_options.h"

// Exits with 0 after help, the version or a normal stop, with 2 for flags that do not parse, and
// with 1 when opening the folder, starting the server or running it throws.
int main(int argc, char** argv) {
  using namespace tapro;
  using namespace tapro::site;
  SiteOptions options;
  try {
    options = parse_site_options(argc, argv);
  } catch (const std::invalid_argument& error) {
    std::cerr << "tapro-site: " << error.what() << '\n';
    return 2;
  }
  if (options.show_help) {
    std::cout << site_usage();
    return 0;
  }
  if (options.show_version) {
    std::cout << "tapro-site " << TAPRO_VERSION << '\n';
    return 0;
  }

  try {
    // The folder and the policy are declared before the server because its handler holds
    // references to them; they must outlive it. The settings file is read once here, so a changed
    // serviceUrl takes effect only after a restart.
    const WebFolder folder(options.root);
    const SitePolicy policy{options.public_host,
                            connect_origins_for(folder, options.connect_origins)};
    asio::io_context io;
    HttpServer server(
        io, options.listen,
        [&folder, &policy](const Request& request) -> asio::awaitable<Reply> {
          co_return serve_site_request(folder, request, policy);
        },
        text_response, ServerLimits{.body_bytes = 64 * 1024});
    // Flushed at once, since the next call holds the program until it is told to stop.
    std::cout << "tapro-site listening on " << endpoint_url(server.local_endpoint()) << " (serving "
              << options.root.string() << (options.public_host ? " as the public host" : "") << ")"
              << std::endl;
    run_until_signal(io, server);
    std::cout << "tapro-site stopped" << std::endl;
  } catch (const std::exception& error) {
    std::cerr << "tapro-site: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
