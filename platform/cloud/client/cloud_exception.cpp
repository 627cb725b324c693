/*
 * Builds both exception types, keeping the code and the message apart and putting a prefix on
 * what(). The base is initialised before the members, so the text is built from code before code_
 * moves it away.
 */
#include "platform/cloud/client/cloud_exception.h"

namespace jw::cloud {

CloudException::CloudException(std::string code, std::string message)
    : std::runtime_error("[cloud/" + code + "] " + message),
      code_(std::move(code)),
      message_(std::move(message)) {}

AuthException::AuthException(std::string code, std::string message)
    : std::runtime_error("[auth/" + code + "] " + message),
      code_(std::move(code)),
      message_(std::move(message)) {}

}  // namespace jw::cloud
