#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace jw::async {

// An operation called at a moment when it cannot run. Its text form is "Bad state: <message>".
class StateError : public std::logic_error {
 public:
  explicit StateError(std::string message);
  const std::string& message() const noexcept { return message_; }

 private:
  std::string message_;
};

// A future that did not complete within its time limit.
class TimeoutError : public std::runtime_error {
 public:
  explicit TimeoutError(std::string message);
};

// The text form of a failure, as shown to the user: what() of a standard exception.
std::string errorText(const std::exception_ptr& error);

}  // namespace jw::async
