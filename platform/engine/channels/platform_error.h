#pragma once

#include <stdexcept>
#include <string>

#include "platform/engine/channels/value.h"

namespace jw::channels {

// The error reply of a method call or the error event of an event channel: a code, a message
// and optional details. what() is "<code>: <message>".
class PlatformError : public std::runtime_error {
 public:
  PlatformError(std::string code, std::string message, Value details = {});
  const std::string& code() const noexcept { return code_; }
  const std::string& message() const noexcept { return message_; }
  const Value& details() const noexcept { return details_; }

 private:
  std::string code_;
  std::string message_;
  Value details_;
};

// Codes of the channels themselves (a plugin's own codes come from its domain).
inline constexpr const char* kMissingPlugin = "missing-plugin";        // nobody handles the channel
inline constexpr const char* kNotImplemented = "not-implemented";      // unknown method
inline constexpr const char* kMalformedMessage = "malformed-message";  // undecodable message
inline constexpr const char* kHandlerFailed = "handler-failed";        // a handler threw otherwise

}  // namespace jw::channels
