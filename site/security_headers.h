// The headers that keep the site's answers from being framed, sniffed as
// another type or made to run script the page does not carry: a page may run
// its own files and the inline scripts it holds (each allowed by its hash),
// the barcode reader's WebAssembly, and talk to itself and the service
// (page_policy.h).
#pragma once

#include <string>
#include <vector>

#include "http/message.h"

namespace tapro::site {

// Adds the headers to `response`, the answer to a GET or HEAD.
void add_security_headers(Response& response, const std::vector<std::string>& connect_origins);

}  // namespace tapro::site
