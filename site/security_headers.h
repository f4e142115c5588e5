// The headers that keep the site's answers from being framed, sniffed as
// another type or made to run script the page does not carry: a page may run
// its own files and the inline scripts it holds (each allowed by its hash),
// the barcode reader's WebAssembly, and talk to itself and the service.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "http/message.h"

namespace tapro::site {

// The Content-Security-Policy of an HTML page whose text is `html`.
std::string page_policy(std::string_view html, const std::vector<std::string>& connect_origins);

// "scheme://host[:port]" of an http or https URL that a policy may name, or
// empty for anything else.
std::string web_origin_of(std::string_view url);

// Adds the headers to `response`, the answer to a GET or HEAD.
void add_security_headers(Response& response, const std::vector<std::string>& connect_origins);

}  // namespace tapro::site
