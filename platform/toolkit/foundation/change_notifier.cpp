#include "platform/toolkit/foundation/change_notifier.h"

#include <algorithm>

namespace jw::ui {

ListenerId ChangeNotifier::addListener(std::function<void()> listener) {
  const ListenerId id = nextId_++;
  if (listeners_.empty()) {
    listeners_.reserve(4);  // a notifier has a few listeners: one allocation, not one per listener
  }
  listeners_.push_back({id, std::move(listener)});
  return id;
}

void ChangeNotifier::removeListener(ListenerId id) {
  for (Entry& entry : listeners_) {
    if (entry.id == id) {
      // Cleared now, erased once no notification walks the list.
      entry.listener = nullptr;
      removedWhileNotifying_ = true;
    }
  }
  if (notifying_ == 0) {
    std::erase_if(listeners_, [](const Entry& e) { return !e.listener; });
    removedWhileNotifying_ = false;
  }
}

bool ChangeNotifier::hasListeners() const {
  return std::any_of(listeners_.begin(), listeners_.end(),
                     [](const Entry& e) { return static_cast<bool>(e.listener); });
}

void ChangeNotifier::notifyListeners() {
  ++notifying_;
  const std::size_t count = listeners_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (listeners_[i].listener) {
      // A copy: the listener may remove itself, or the vector may grow.
      auto listener = listeners_[i].listener;
      listener();
    }
  }
  if (--notifying_ == 0 && removedWhileNotifying_) {
    std::erase_if(listeners_, [](const Entry& e) { return !e.listener; });
    removedWhileNotifying_ = false;
  }
}

}  // namespace jw::ui
