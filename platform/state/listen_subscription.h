#pragma once

#include <memory>
#include <utility>

namespace jw::state {

namespace detail {
// One listener of a provider, held by the provider's state; cancelling removes it there.
class ListenerSlot {
 public:
  virtual ~ListenerSlot() = default;
  virtual void cancel() = 0;
};
}  // namespace detail

// The handle of RootScope::listen. The listening ends when the handle is cancelled or
// destroyed, and with the scope; after that the callback is never called again. Move-only.
class ListenSubscription {
 public:
  ListenSubscription() = default;
  explicit ListenSubscription(std::weak_ptr<detail::ListenerSlot> slot) : slot_(std::move(slot)) {}
  ListenSubscription(ListenSubscription&&) noexcept = default;
  ListenSubscription& operator=(ListenSubscription&& other) noexcept {
    if (this != &other) {
      cancel();
      slot_ = std::move(other.slot_);
    }
    return *this;
  }
  ~ListenSubscription() { cancel(); }

  void cancel() {
    if (auto slot = slot_.lock()) {
      slot->cancel();
    }
    slot_.reset();
  }
  bool isActive() const { return !slot_.expired(); }

 private:
  std::weak_ptr<detail::ListenerSlot> slot_;
};

}  // namespace jw::state
