#include "app/service_options.h"

#include <array>

#include "cli/flags.h"
#include "http/listen_address.h"

namespace tapro {
namespace {

const std::array<FlagSpec, 7> kFlags{{
    {"listen", "TAPRO_LISTEN", "127.0.0.1:3000", "address and port to serve on"},
    {"database", "TAPRO_DATABASE", "sqlite:var/tapro.db",
     "sqlite:PATH for a SQLite file, or a postgresql:// URL"},
    {"allowed-origin", "TAPRO_ALLOWED_ORIGINS",
     "tapro://localhost,http://localhost:8080,http://127.0.0.1:8080",
     "web origin whose pages may call the service; repeat for several", true},
    {"operator-username", "TAPRO_OPERATOR_USERNAME", "operator",
     "user name of the first operator account, made when there is none"},
    {"operator-password", "TAPRO_OPERATOR_PASSWORD", "",
     "password of that first account (prefer the variable: flags show in process lists); "
     "generated and printed once when not given"},
    {"demo", "", "", "create a demo business once and print fresh passwords for its accounts",
     false, true},
    {"help", "", "", "show this help and exit", false, true},
}};

}  // namespace

ServiceOptions parse_service_options(int argc, const char* const* argv) {
  const Flags flags = Flags::parse(kFlags, argc, argv);
  ServiceOptions options;
  options.show_help = flags.is_set("help");
  if (options.show_help) return options;
  options.listen = parse_listen_address(flags.value("listen"));
  options.database = parse_database_location(flags.value("database"));
  options.allowed_origins = flags.values("allowed-origin");
  options.operator_username = flags.value("operator-username");
  options.operator_password = flags.value("operator-password");
  options.demo = flags.is_set("demo");
  return options;
}

std::string service_usage() {
  return usage_text("tapro-service",
                    "Serves Tapro's business data over HTTP and JSON to the POS client.", kFlags);
}

}  // namespace tapro
