/*
 * Builds a runtime error whose what() joins code and message, for example "missing-plugin: nobody
 * handles channel x".
 */
#include "platform/engine/channels/platform_error.h"

namespace jw::channels {

PlatformError::PlatformError(std::string code, std::string message, Value details)
    : std::runtime_error(code + ": " + message),
      code_(std::move(code)),
      message_(std::move(message)),
      details_(std::move(details)) {}

}  // namespace jw::channels
