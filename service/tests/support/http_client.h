// A blocking HTTP client for tests: sends a request, or raw bytes, to a
// loopback port and reads one answer.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "http/message.h"

namespace tapro::testing {

using Headers = std::vector<std::pair<std::string, std::string>>;

Response send_request(unsigned short port, http::verb method, std::string_view target,
                      const Headers& headers = {}, std::string body = {});

// Writes `bytes` as they are (they need not be valid HTTP) and reads the answer.
Response send_raw(unsigned short port, std::string_view bytes);

}  // namespace tapro::testing
