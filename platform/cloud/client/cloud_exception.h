#pragma once

#include <stdexcept>
#include <string>

namespace jw::cloud {

// A failure of the database client: the cloud's code ("permission-denied", "not-found",
// "invalid-argument", "unavailable", ...) and message. what() is "[cloud/<code>] <message>".
class CloudException : public std::runtime_error {
 public:
  CloudException(std::string code, std::string message);
  const std::string& code() const noexcept { return code_; }
  const std::string& message() const noexcept { return message_; }

 private:
  std::string code_;
  std::string message_;
};

// A failure of the authentication client: code ("invalid-email", "weak-password",
// "email-already-in-use", "invalid-credential", "user-disabled", "too-many-requests",
// "network-request-failed", ...) and message. what() is "[auth/<code>] <message>".
class AuthException : public std::runtime_error {
 public:
  AuthException(std::string code, std::string message);
  const std::string& code() const noexcept { return code_; }
  const std::string& message() const noexcept { return message_; }

 private:
  std::string code_;
  std::string message_;
};

}  // namespace jw::cloud
