#pragma once

#include <utility>

#include "platform/toolkit/foundation/change_notifier.h"

namespace jw::ui {

// A value that tells its listeners when it is set to a different value.
template <class T>
class ValueNotifier : public ChangeNotifier {
 public:
  explicit ValueNotifier(T value) : value_(std::move(value)) {}

  const T& value() const { return value_; }
  void setValue(T value) {
    if (value == value_) {
      return;
    }
    value_ = std::move(value);
    notifyListeners();
  }

 private:
  T value_;
};

}  // namespace jw::ui
