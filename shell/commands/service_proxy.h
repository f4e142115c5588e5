// The two proxy commands: plain HTTP requests from the shell process to the
// chosen service, under its /api prefix, for pages that call them through
// the shell.
#pragma once

#include <stop_token>
#include <string>
#include <string_view>

#include "commands/command_outcome.h"

namespace tapro::shell {

// GET prefix + endpoint, glued as given ("tabs" asks for /apitabs). Resolves
// with the body whatever the status; rejects with libcurl's description of a
// failed request, or when the body is not UTF-8. No time-out: a request ends
// when the service answers, the connection fails, or `stop` is requested.
CommandOutcome fetch_api(std::string_view prefix, std::string_view endpoint,
                         std::stop_token stop = {});

// As fetch_api, with POST and `body` sent unchanged as application/json.
CommandOutcome post_api(std::string_view prefix, std::string_view endpoint, std::string_view body,
                        std::stop_token stop = {});

// libcurl's process-wide set-up; call once on the main thread before any
// request.
void start_http_client();

}  // namespace tapro::shell
