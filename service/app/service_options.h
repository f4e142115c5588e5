// The service's settings, from its flags and their environment variables.
#pragma once

#include <string>
#include <vector>

#include "events/event_hub.h"
#include "http/server.h"
#include "store/database_location.h"

namespace tapro {

struct ServiceOptions {
  bool show_help = false;
  bool show_version = false;
  tcp::endpoint listen;
  DatabaseLocation database;
  std::vector<std::string> allowed_origins;
  std::string operator_username;
  std::string operator_password;  // empty: generate one for the first operator
  bool demo = false;
  ServerLimits limits;
  StreamLimits streams;
  bool log_requests = true;
};

// Throws std::invalid_argument with a message for the user on bad flags.
ServiceOptions parse_service_options(int argc, const char* const* argv);
std::string service_usage();

}  // namespace tapro
