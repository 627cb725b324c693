#pragma once

#include <vector>

#include "platform/toolkit/foundation/listenable.h"

namespace jw::ui {

// A Listenable that its owner calls notifyListeners() on. A listener added while listeners are
// being told is first told of the next change; one removed meanwhile is not told any more.
class ChangeNotifier : public Listenable {
 public:
  ChangeNotifier() = default;
  ChangeNotifier(const ChangeNotifier&) = delete;
  ChangeNotifier& operator=(const ChangeNotifier&) = delete;

  ListenerId addListener(std::function<void()> listener) override;
  void removeListener(ListenerId id) override;
  bool hasListeners() const;

 protected:
  void notifyListeners();

 private:
  struct Entry {
    ListenerId id;
    std::function<void()> listener;
  };
  std::vector<Entry> listeners_;
  ListenerId nextId_ = 1;
  int notifying_ = 0;
  bool removedWhileNotifying_ = false;
};

}  // namespace jw::ui
