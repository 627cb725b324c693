#pragma once

#include <exception>
#include <string>
#include <vector>

#include "platform/async/errors.h"
#include "platform/async/stream.h"

namespace jotwell::testing {

// Listens to a stream for the life of the test and keeps every value and error text.
template <typename T>
class StreamRecorder {
 public:
  explicit StreamRecorder(const jw::async::Stream<T>& stream)
      : subscription_(stream.listen(
            [this](T value) { values.push_back(std::move(value)); },
            [this](std::exception_ptr error) { errors.push_back(jw::async::errorText(error)); })) {}
  ~StreamRecorder() { subscription_.cancel(); }
  StreamRecorder(const StreamRecorder&) = delete;
  StreamRecorder& operator=(const StreamRecorder&) = delete;

  std::vector<T> values;
  std::vector<std::string> errors;

 private:
  jw::async::StreamSubscription subscription_;
};

}  // namespace jotwell::testing
