// The development static server's answer to one request: the route table,
// then the file of that path in the web folder, else index.html.
#pragma once

#include "http/message.h"
#include "web_folder.h"

namespace tapro::site {

Response serve_dev_request(const WebFolder& folder, const Request& request);

// A plain-text answer, as the site server words its errors.
Response text_response(http::status status, std::string_view text);

}  // namespace tapro::site
