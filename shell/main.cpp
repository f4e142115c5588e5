// tapro: the desktop shell. Opens one window on the web bundle compiled into
// it and runs until that window is closed. --help and --version answer
// without opening a window, so an installed copy can be checked from a
// terminal.
#include <stdlib.h>

#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "app/application_context.h"
#include "bundle/web_bundle.h"
#include "start_shell.h"

namespace {

constexpr std::string_view kUsage =
    "usage: tapro [--service URL|this-computer] [--help | --version]\n"
    "Opens Tapro, the point of sale for bars, in its own window. Sign in with the\n"
    "account your business administrator gave you.\n"
    "\n"
    "  --service URL|this-computer  the service this till uses: the address of the\n"
    "                               bar's server (host, host:port or a URL), or\n"
    "                               this-computer for a service of its own; set for\n"
    "                               managed installs (also TAPRO_SERVICE), it is\n"
    "                               kept out of the till's set-up screen\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace tapro::shell;
  ShellStart start;
#ifdef TAPRO_DEVELOPMENT_BUILD
  start.page_address = kDevelopmentAddress;
#else
  start.page_address = kBundleAddress;
#endif
  if (const char* variable = getenv("TAPRO_SERVICE"); variable && *variable) {
    start.service_variable = variable;
  }
  for (int at = 1; at < argc; ++at) {
    const std::string_view flag = argv[at];
    if (flag == "--version") {
      std::cout << "tapro " << TAPRO_VERSION << '\n';
      return 0;
    }
    if (flag == "--help") {
      std::cout << kUsage;
      return 0;
    }
    if (flag.starts_with("--service=")) {
      start.service_flag = std::string(flag.substr(flag.find('=') + 1));
    } else if (flag == "--service" && at + 1 < argc) {
      start.service_flag = argv[++at];
    } else {
      std::cerr << "tapro: unknown argument \"" << flag << "\"\n" << kUsage;
      return 2;
    }
  }
  return start_shell(tapro::bundle::web_bundle_table(), start);
}
