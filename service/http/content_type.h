// The Content-Type a file of the web folder is served with, from its name. The
// site server and the desktop shell's bundle both answer with it, so a page
// behaves the same from either.
#pragma once

#include <string_view>

namespace tapro {

// "text/html; charset=utf-8" for .html, "image/png" for .png, ... for the kinds
// a web folder holds, and "application/octet-stream" for any other name. Only
// the last extension counts, compared exactly (the table's are lower case).
std::string_view content_type_for(std::string_view path);

}  // namespace tapro
