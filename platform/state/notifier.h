#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace jw::state {

template <typename N>
class NotifierProvider;

// The base of an object that holds a state of type S and the operations that change it; a
// NotifierProvider makes one per scope and hands its state to the watchers. On the event loop
// only.
template <typename S>
class Notifier {
 public:
  using State = S;

  explicit Notifier(S start) : state_(std::move(start)) {}
  Notifier(const Notifier&) = delete;
  Notifier& operator=(const Notifier&) = delete;
  virtual ~Notifier() = default;

  const S& state() const { return state_; }

 protected:
  // Replaces the state; a state that differs from the old one reaches every watcher before this
  // returns (once the provider has been made; a constructor only sets the start).
  void setState(S next) {
    if (state_ == next) {
      return;
    }
    state_ = std::move(next);
    if (onChange_) {
      onChange_();
    }
  }

  // Expires when the notifier is destroyed: asynchronous work started by the notifier checks it
  // after each wait before it touches the notifier.
  std::weak_ptr<void> lifetime() const { return alive_; }

 private:
  template <typename>
  friend class NotifierProvider;

  S state_;
  std::function<void()> onChange_;
  std::shared_ptr<void> alive_ = std::make_shared<bool>(true);
};

}  // namespace jw::state
