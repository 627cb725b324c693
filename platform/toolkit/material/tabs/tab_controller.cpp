/*
 * Keeps the selected index within a tab count of at least one, so `length_ - 1` never wraps, and
 * notifies listeners only when a selection actually moves.
 */
#include "platform/toolkit/material/tabs/tab_controller.h"

#include <algorithm>

namespace jw::ui {

TabController::TabController(std::size_t length, std::size_t initialIndex)
    : length_(std::max<std::size_t>(length, 1)), index_(std::min(initialIndex, length_ - 1)) {}

void TabController::select(std::size_t index) {
  index = std::min(index, length_ - 1);
  // Selecting the current tab, or clamping onto it, notifies no one.
  if (index == index_) {
    return;
  }
  index_ = index;
  notifyListeners();
}

}  // namespace jw::ui
