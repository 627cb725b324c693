#pragma once

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "platform/async/errors.h"

namespace jw::state {

// The state of a value that arrives asynchronously: loading, data or error. Loading again and an
// error keep the latest data (and loading again the latest error), so a consumer can go on
// showing what it had; kind() says which state holds now.
template <typename T>
class AsyncValue {
 public:
  enum class Kind { loading, data, error };

  static AsyncValue loading() { return AsyncValue(); }
  static AsyncValue data(T value) {
    AsyncValue result;
    result.kind_ = Kind::data;
    result.value_.emplace(std::move(value));
    return result;
  }
  // This value turned into an error; the latest data stays.
  AsyncValue withError(std::exception_ptr error) const {
    AsyncValue result = *this;
    result.kind_ = Kind::error;
    result.errorText_ = async::errorText(error);
    result.error_ = std::move(error);
    return result;
  }
  // This value loading again; the latest data and error stay.
  AsyncValue reloading() const {
    AsyncValue result = *this;
    result.kind_ = Kind::loading;
    return result;
  }

  Kind kind() const { return kind_; }
  bool isLoading() const { return kind_ == Kind::loading; }
  bool hasError() const { return kind_ == Kind::error; }
  bool hasData() const { return kind_ == Kind::data; }

  // The latest data, also while loading again or failed; nullptr when none ever came.
  const T* valueOrNull() const { return value_ ? &*value_ : nullptr; }
  // The current error, or the one kept while loading again; null when none.
  const std::exception_ptr& error() const { return error_; }
  // The error's text form, as shown to the user ("Bad state: Not signed in").
  const std::string& errorText() const { return errorText_; }

  bool operator==(const AsyncValue& other) const {
    return kind_ == other.kind_ && value_ == other.value_ && error_ == other.error_;
  }

 private:
  AsyncValue() = default;

  Kind kind_ = Kind::loading;
  std::optional<T> value_;
  std::exception_ptr error_;
  std::string errorText_;
};

}  // namespace jw::state
