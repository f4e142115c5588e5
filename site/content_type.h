// The Content-Type the site serves a file with, from its extension.
#pragma once

#include <string_view>

namespace tapro::site {

// "text/html" for .html, "text/javascript" for scripts, ... and "text/plain"
// for any extension the table does not know.
std::string_view content_type_for(std::string_view path);

}  // namespace tapro::site
