// tapro-window-probe SERVICE_PREFIX: the shell as tapro starts it, on the
// probe pages instead of the web folder and with the proxy commands sent to
// the window tests' stand-in service.
#include <iostream>

#include "app/application_context.h"
#include "bundle/probe_bundle.h"
#include "start_shell.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tapro-window-probe SERVICE_PREFIX\n";
    return 2;
  }
  return tapro::shell::start_shell(tapro::bundle::probe_bundle_table(),
                                   tapro::shell::kBundleAddress, argv[1]);
}
