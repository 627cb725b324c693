/*
 * Defines the two async error types and turns a stored failure into display text.
 */
#include "platform/async/errors.h"

namespace jw::async {

StateError::StateError(std::string message)
    : std::logic_error("Bad state: " + message), message_(std::move(message)) {}

TimeoutError::TimeoutError(std::string message) : std::runtime_error(std::move(message)) {}

std::string errorText(const std::exception_ptr& error) {
  // An empty pointer means no failure, so the text is empty rather than an error message.
  if (!error) {
    return "";
  }
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}

}  // namespace jw::async
