#pragma once

#include <stdexcept>
#include <string>

namespace jw::cloud::backend {

// A failure of the cloud stand-in, with a stable code ("permission-denied", "not-found",
// "invalid-argument", "unavailable", "invalid-credential", ...) and a human-readable message.
// what() is "<code>: <message>".
class CloudError : public std::runtime_error {
 public:
  CloudError(std::string code, std::string message);
  const std::string& code() const noexcept { return code_; }
  const std::string& message() const noexcept { return message_; }

 private:
  std::string code_;
  std::string message_;
};

}  // namespace jw::cloud::backend
