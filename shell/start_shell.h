// The shell's start-up order, shared by tapro and the window tests' probe:
// the host (the application builder), the command dispatcher, the context
// built on its own 8 MiB thread, then the window and the event loop.
#pragma once

#include <string>
#include <string_view>

#include "bundle/bundle_table.h"

namespace tapro::shell {

// Runs the shell on `table`, loading `page_address`, with the proxy commands
// sending to `service_prefix` and the pages calling `service_url` (empty: the
// address built into them). Returns the process's exit code: 0 when the
// window was closed, 101 after printing a start-up failure to standard error.
int start_shell(const bundle::BundleTable& table, std::string_view page_address,
                std::string service_prefix, std::string_view service_url = {});

}  // namespace tapro::shell
