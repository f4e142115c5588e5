// GET /api/download?file=NAME on the public host: one file of the site's
// downloads folder, sent as an attachment. The file goes out in pieces as it
// is read, so an installer is never held in memory whole.
//
//   no file             400 "Missing file parameter"
//   not a plain name    404 "File not found" (a path, "..", a quote or a
//   or not in the       control character in the name)
//   folder
//   unreadable          500 "Error reading file"
#pragma once

#include "http/message.h"
#include "web_folder.h"

namespace tapro::site {

Reply download_reply(const WebFolder& folder, std::string_view target);

// The Content-Type of a download by its extension, in any letter case.
std::string_view download_content_type(std::string_view name);

}  // namespace tapro::site
