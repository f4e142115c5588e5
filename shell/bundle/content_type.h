// The Content-Type the shell serves a bundled file with, from its name.
#pragma once

#include <string_view>

namespace tapro::bundle {

// "text/html" for .html, "image/png" for .png, ... and
// "application/octet-stream" for a kind the table does not know.
std::string_view content_type_for(std::string_view key);

}  // namespace tapro::bundle
