// The Content-Security-Policy of a page, shared by the site server and the
// desktop shell: the page may run its own files and the inline scripts it
// holds (each allowed by its hash) and the barcode reader's WebAssembly, and
// talk to itself and the service origins it is given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tapro::site {

// The policy of an HTML page whose text is `html`; `frame_ancestors` names
// who may frame it.
std::string page_policy(std::string_view html, const std::vector<std::string>& connect_origins,
                        std::string_view frame_ancestors = "'none'");

// "scheme://host[:port]" of an http or https URL that a policy may name, or
// empty for anything else.
std::string web_origin_of(std::string_view url);

// The origin of the serviceUrl that the site's settings file (site-config.json,
// its text `settings`) names, or empty when it names none a policy may hold.
std::string service_origin_in_settings(std::string_view settings);

}  // namespace tapro::site
