#pragma once

#include <stdexcept>
#include <string>

namespace vz::backend {

// A request the backend refuses: the HTTP status and a one-line reason for the body. Thrown by
// the services, turned into the answer by the server; the refused request has changed nothing.
class ApiError : public std::runtime_error {
 public:
  ApiError(int httpStatus, const std::string& reason, int retryAfter = 0)
      : std::runtime_error(reason), status(httpStatus), retryAfterSeconds(retryAfter) {}
  int status;
  int retryAfterSeconds;  // sent as Retry-After when above 0
};

}  // namespace vz::backend
