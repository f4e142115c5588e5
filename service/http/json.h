// JSON answers: every service answer, errors included, is a JSON object.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "http/message.h"

namespace tapro {

Response json_response(http::status status, const nlohmann::json& body);

// An error answer, {"message": ...}, whose text tells the caller what to do.
Response json_error(http::status status, std::string_view message);

}  // namespace tapro
