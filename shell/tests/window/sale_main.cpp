// tapro-window-sale SERVICE_PREFIX PAGE_ADDRESS SERVICE_URL: the shell as tapro
// starts it, on the real web folder with the sale driver page beside it, with
// the proxy commands sent to the window tests' stand-in service, which takes
// the driver's reports, and the page calling the real service at SERVICE_URL
// (each test's own, on a free port).
#include <iostream>

#include "bundle/sale_bundle.h"
#include "start_shell.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: tapro-window-sale SERVICE_PREFIX PAGE_ADDRESS SERVICE_URL\n";
    return 2;
  }
  return tapro::shell::start_shell(tapro::bundle::sale_bundle_table(), argv[2], argv[1], argv[3]);
}
