/*
 * Turns the command line into SiteOptions by way of one flag table, which also supplies the help
 * text, so a flag added there shows up in both.
 */
#include "site_options.h"

#include <array>

#include "cli/flags.h"
#include "http/listen_address.h"

namespace tapro::site {
namespace {

// Each entry holds the flag's name, its environment variable, its default and its help text. The
// first boolean marks a flag that may be repeated, the second one that takes no value.
const std::array<FlagSpec, 6> kFlags{{
    {"listen", "TAPRO_SITE_LISTEN", "127.0.0.1:8080", "address and port to serve on"},
    {"root", "TAPRO_SITE_ROOT", "www", "the web folder to serve"},
    {"connect-origin", "TAPRO_SITE_CONNECT_ORIGINS", "http://localhost:3000,http://127.0.0.1:3000",
     "origin the pages may send requests to (the service); repeat for several; the serviceUrl "
     "of site-config.json is always allowed",
     true},
    {"public", "", "",
     "serve as the public web host: only the published pages and folders, and /api/download", false,
     true},
    {"help", "", "", "show this help and exit", false, true},
    {"version", "", "", "show the version and exit", false, true},
}};

}  // namespace

SiteOptions parse_site_options(int argc, const char* const* argv) {
  const Flags flags = Flags::parse(kFlags, argc, argv);
  SiteOptions options;
  options.show_help = flags.is_set("help");
  options.show_version = flags.is_set("version");
  // Returns before the listen address is parsed, so a bad address does not stop the help or the
  // version from showing. The other options then keep their defaults and must not be used.
  if (options.show_help || options.show_version) return options;
  options.public_host = flags.is_set("public");
  options.listen = parse_listen_address(flags.value("listen"));
  options.root = flags.value("root");
  options.connect_origins = flags.values("connect-origin");
  return options;
}

std::string site_usage() {
  return usage_text("tapro-site",
                    "Serves Tapro's web folder, for development or as the public web host.",
                    kFlags);
}

}  // namespace tapro::site
