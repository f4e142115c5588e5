// The site server's settings, from its flags and their environment variables.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "http/asio.h"

namespace tapro::site {

struct SiteOptions {
  bool show_help = false;
  bool show_version = false;
  // Serve as the public web host (only the published files) rather than as
  // the development server.
  bool public_host = false;
  tcp::endpoint listen;
  std::filesystem::path root;
  std::vector<std::string> connect_origins;
};

// Throws std::invalid_argument with a message for the user on bad flags.
SiteOptions parse_site_options(int argc, const char* const* argv);
std::string site_usage();

}  // namespace tapro::site
