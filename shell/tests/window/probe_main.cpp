// tapro-window-probe SERVICE_PREFIX [PAGE_ADDRESS]: the shell as tapro starts
// it, on the probe pages instead of the web folder and with the proxy commands
// sent to the window tests' stand-in service. PAGE_ADDRESS (default
// tapro://localhost/) may carry a query for the probe page.
#include <iostream>

#include "app/application_context.h"
#include "bundle/probe_bundle.h"
#include "start_shell.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::cerr << "usage: tapro-window-probe SERVICE_PREFIX [PAGE_ADDRESS]\n";
    return 2;
  }
  const std::string_view page = argc == 3 ? argv[2] : tapro::shell::kBundleAddress;
  return tapro::shell::start_shell(tapro::bundle::probe_bundle_table(), page, argv[1]);
}
