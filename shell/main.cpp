// tapro: the desktop shell. Takes no arguments; opens one window on the web
// bundle compiled into it and runs until that window is closed.
#include "app/application_context.h"
#include "bundle/web_bundle.h"
#include "commands/service_proxy.h"
#include "start_shell.h"

int main() {
  using namespace tapro::shell;
#ifdef TAPRO_DEVELOPMENT_BUILD
  constexpr auto page_address = kDevelopmentAddress;
#else
  constexpr auto page_address = kBundleAddress;
#endif
  return start_shell(tapro::bundle::web_bundle_table(), page_address, std::string(kServicePrefix));
}
