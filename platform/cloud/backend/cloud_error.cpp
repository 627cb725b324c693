/*
 * The base is built first, so what() gets "code: message" before code is moved into code_.
 */
#include "platform/cloud/backend/cloud_error.h"

#include <utility>

namespace jw::cloud::backend {

CloudError::CloudError(std::string code, std::string message)
    : std::runtime_error(code + ": " + message),
      code_(std::move(code)),
      message_(std::move(message)) {}

}  // namespace jw::cloud::backend
