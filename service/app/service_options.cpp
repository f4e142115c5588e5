/*
 * Reads the service's settings into one ServiceOptions. A single flag table feeds both the parser
 * and the help text, so a flag's name, variable, default and description are kept in one place.
 * Parsing looks flags up by the table's names, written again as plain strings, so a renamed flag
 * must change in both.
 */
#include "app/service_options.h"

#include <array>
#include <charconv>
#include <stdexcept>

#include "cli/flags.h"
#include "http/listen_address.h"

namespace tapro {
namespace {

// The first four columns are the flag's name, its environment variable, its default and its help
// text. The fifth marks flags that may be repeated, read below with values(); the sixth marks
// switches that take no value, read with is_set(). The array size must follow the entries: too
// small does not compile, too large leaves blank flags at the end.
const std::array<FlagSpec, 14> kFlags{{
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
    {"max-connections", "TAPRO_MAX_CONNECTIONS", "10000",
     "connections open at once (kept below the descriptor limit)"},
    {"max-connections-per-address", "TAPRO_MAX_CONNECTIONS_PER_ADDRESS", "256",
     "connections open at once from one address; 0 for no cap (behind a proxy)"},
    {"trusted-proxy", "TAPRO_TRUSTED_PROXIES", "",
     "address of a reverse proxy whose X-Forwarded-For names the client (for the sign-in "
     "limits per address); repeat for several",
     true},
    {"max-streams-per-business", "TAPRO_MAX_STREAMS_PER_BUSINESS", "500",
     "live event streams open at once for one business"},
    {"max-streams-per-user", "TAPRO_MAX_STREAMS_PER_USER", "10",
     "live event streams open at once for one account; a new one closes its oldest"},
    {"no-request-log", "TAPRO_NO_REQUEST_LOG", "",
     "leave out the log line of each request (errors are still logged)", false, true},
    {"demo", "", "", "create a demo business once and print fresh passwords for its accounts",
     false, true},
    {"help", "", "", "show this help and exit", false, true},
    {"version", "", "", "show the version and exit", false, true},
}};

// The whole text must be a number that fits: empty text, "-1" and a value too large give an error
// code, while "12k" parses as 12 but stops before the k, which the end check catches. 0 is
// accepted, as max-connections-per-address needs for no cap.
std::size_t count_of(const Flags& flags, const std::string& name) {
  const std::string text = flags.value(name);
  std::size_t count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw std::invalid_argument("--" + name + " needs a whole number, not \"" + text + "\"");
  }
  return count;
}

}  // namespace

// Throws std::invalid_argument when one of the counts is not a whole number.
ServiceOptions parse_service_options(int argc, const char* const* argv) {
  const Flags flags = Flags::parse(kFlags, argc, argv);
  ServiceOptions options;
  options.show_help = flags.is_set("help");
  options.show_version = flags.is_set("version");
  // Leaves before the values are read, so a malformed count or address cannot keep the help or
  // version from showing. The other options then hold only their defaults.
  if (options.show_help || options.show_version) return options;
  options.listen = parse_listen_address(flags.value("listen"));
  options.database = parse_database_location(flags.value("database"));
  options.allowed_origins = flags.values("allowed-origin");
  options.operator_username = flags.value("operator-username");
  // May be empty, the table's default; no password is generated here.
  options.operator_password = flags.value("operator-password");
  options.demo = flags.is_set("demo");
  options.limits.max_connections = count_of(flags, "max-connections");
  options.limits.max_connections_per_address = count_of(flags, "max-connections-per-address");
  options.streams.per_business = count_of(flags, "max-streams-per-business");
  options.streams.per_user = count_of(flags, "max-streams-per-user");
  // The flag turns logging off while the option turns it on, hence the negation.
  options.log_requests = !flags.is_set("no-request-log");
  options.limits.trusted_proxies = flags.values("trusted-proxy");
  return options;
}

std::string service_usage() {
  return usage_text("tapro-service",
                    "Serves Tapro's business data over HTTP and JSON to the POS client.", kFlags);
}

}  // namespace tapro
