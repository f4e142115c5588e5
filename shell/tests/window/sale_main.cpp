// tapro-window-sale SERVICE_PREFIX PAGE_ADDRESS SERVICE_URL: the shell as tapro
// starts it, on the real web folder with the sale driver page beside it, with
// the proxy commands sent to the window tests' stand-in service, which takes
// the driver's reports, and the page calling the real service at SERVICE_URL
// (each test's own, on a free port), given as --service would.
#include <iostream>

#include "bundle/sale_bundle.h"
#include "start_shell.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: tapro-window-sale SERVICE_PREFIX PAGE_ADDRESS SERVICE_URL\n";
    return 2;
  }
  tapro::shell::ShellStart start;
  start.page_address = argv[2];
  start.service_flag = argv[3];
  start.proxy_prefix = argv[1];
  return tapro::shell::start_shell(tapro::bundle::sale_bundle_table(), start);
}
