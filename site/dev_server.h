// The development static server's answer to one request: the route table,
// then the file of that path in the web folder, else index.html.
#pragma once

#include <optional>

#include "http/message.h"
#include "web_folder.h"

namespace tapro::site {

Response serve_dev_request(const WebFolder& folder, const Request& request);

// A plain-text answer, as the site server words its errors.
Response text_response(http::status status, std::string_view text);

// The answer for a file read from the folder under `path`: the file, or
// 500 "Server Error" for a read error; nothing when it is missing.
std::optional<Response> file_response(WebFolder::File file, std::string_view path);

}  // namespace tapro::site
