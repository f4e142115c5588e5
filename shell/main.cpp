// tapro: the desktop shell. Opens one window on the web bundle compiled into
// it and runs until that window is closed. --help and --version answer
// without opening a window, so an installed copy can be checked from a
// terminal.
#include <iostream>
#include <string_view>

#include "app/application_context.h"
#include "bundle/web_bundle.h"
#include "commands/service_proxy.h"
#include "start_shell.h"

int main(int argc, char** argv) {
  using namespace tapro::shell;
  const std::string_view flag = argc > 1 ? argv[1] : "";
  if (flag == "--version") {
    std::cout << "tapro " << TAPRO_VERSION << '\n';
    return 0;
  }
  if (!flag.empty()) {
    (flag == "--help" ? std::cout : std::cerr)
        << "usage: tapro [--help | --version]\n"
           "Opens Tapro, the point of sale for bars, in its own window. Sign in with the\n"
           "account your business administrator gave you.\n";
    return flag == "--help" ? 0 : 2;
  }
#ifdef TAPRO_DEVELOPMENT_BUILD
  constexpr auto page_address = kDevelopmentAddress;
#else
  constexpr auto page_address = kBundleAddress;
#endif
  return start_shell(tapro::bundle::web_bundle_table(), page_address, std::string(kServicePrefix));
}
