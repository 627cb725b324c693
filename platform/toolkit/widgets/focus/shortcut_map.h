#pragma once

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "platform/toolkit/widgets/focus/intent.h"
#include "platform/toolkit/widgets/focus/key_combination.h"

namespace jw::ui {

// Key combinations and the intents they stand for. Immutable once made.
class ShortcutMap {
 public:
  using Entry = std::pair<KeyCombination, std::shared_ptr<const Intent>>;

  ShortcutMap() = default;
  ShortcutMap(std::initializer_list<Entry> entries) : entries_(entries) {}

  // The intent of the first combination the event matches; null when none does.
  const Intent* intentFor(const KeyEvent& event) const;
  bool empty() const { return entries_.empty(); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace jw::ui
