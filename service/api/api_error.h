// A refusal that reaches the caller as {"message": ...} with its status.
// Handlers throw it; the route wrapper turns it into the answer and rolls
// back whatever the request had written.
#pragma once

#include <stdexcept>
#include <string>

#include "http/asio.h"

namespace tapro {

class ApiError : public std::runtime_error {
 public:
  ApiError(http::status status, const std::string& message)
      : std::runtime_error(message), status_(status) {}
  http::status status() const { return status_; }

 private:
  http::status status_;
};

inline ApiError bad_request(const std::string& message) {
  return ApiError(http::status::bad_request, message);
}
inline ApiError not_found(const std::string& what) {
  return ApiError(http::status::not_found, what + " was not found");
}
inline ApiError forbidden(const std::string& message) {
  return ApiError(http::status::forbidden, message);
}
inline ApiError conflict(const std::string& message) {
  return ApiError(http::status::conflict, message);
}

}  // namespace tapro
