// The shell's start-up order, shared by tapro and the window tests' shells:
// the service choice (and the own service when it is this computer), the
// host (the application builder), the command dispatcher, the context built
// on its own 8 MiB thread, then the window and the event loop.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bundle/bundle_table.h"

namespace tapro::shell {

struct ShellStart {
  std::string_view page_address;
  // The --service flag's and the TAPRO_SERVICE variable's text, when given.
  std::optional<std::string> service_flag;
  std::optional<std::string> service_variable;
  // Empty: the proxy commands call the chosen service. The window tests name
  // their stand-in here, which takes the pages' reports.
  std::string proxy_prefix;
};

// Runs the shell on `table`. Returns the process's exit code: 0 when the
// window was closed, 2 when the service flag or variable holds no address,
// 101 after printing a start-up failure to standard error.
int start_shell(const bundle::BundleTable& table, const ShellStart& start);

}  // namespace tapro::shell
