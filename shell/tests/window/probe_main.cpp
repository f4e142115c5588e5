// tapro-window-probe SERVICE_PREFIX [PAGE_ADDRESS]: the shell as tapro starts
// it (its service chosen by TAPRO_SERVICE or the settings file), on the probe
// pages instead of the web folder and with the proxy commands sent to the
// window tests' stand-in service. PAGE_ADDRESS (default tapro://localhost/)
// may carry a query for the probe page.
#include <stdlib.h>

#include <iostream>

#include "app/application_context.h"
#include "bundle/probe_bundle.h"
#include "start_shell.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::cerr << "usage: tapro-window-probe SERVICE_PREFIX [PAGE_ADDRESS]\n";
    return 2;
  }
  tapro::shell::ShellStart start;
  start.page_address = argc == 3 ? argv[2] : tapro::shell::kBundleAddress;
  start.proxy_prefix = argv[1];
  if (const char* variable = getenv("TAPRO_SERVICE")) start.service_variable = variable;
  return tapro::shell::start_shell(tapro::bundle::probe_bundle_table(), start);
}
