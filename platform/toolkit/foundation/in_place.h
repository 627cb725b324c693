#pragma once

#include <memory>

namespace jw::ui {

// A weak handle on something shown on screen (a state object), true while it is still in
// place. Asynchronous work takes one before its first wait and checks it after every wait,
// before it touches what it belongs to:
//
//   const InPlace inPlace = this->inPlace();
//   co_await save();
//   if (!inPlace) co_return;
//
// Holding the handle keeps nothing alive.
class InPlace {
 public:
  InPlace() = default;
  explicit InPlace(std::weak_ptr<const void> token) : token_(std::move(token)) {}

  explicit operator bool() const { return !token_.expired(); }

 private:
  std::weak_ptr<const void> token_;
};

}  // namespace jw::ui
