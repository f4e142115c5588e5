// Request and response types shared by every HTTP handler.
#pragma once

#include "http/asio.h"

namespace tapro {

using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

// A response with `status`, a content type and a body, ready to send.
Response make_response(http::status status, std::string_view content_type, std::string body);

// The request target without its query string and fragment.
std::string_view target_path(std::string_view target);

}  // namespace tapro
