#pragma once

#include <cstddef>

#include "platform/toolkit/foundation/change_notifier.h"

namespace jw::ui {

// Which of a fixed number of tabs is selected, shared by a tab bar and the tab views it drives.
// A screen's state makes it at set-up and destroys it at release; listeners hear each change of
// the selected tab. Event loop thread only.
class TabController final : public ChangeNotifier {
 public:
  // `length` tabs (at least one), `initialIndex` selected; an index past the end selects the
  // last tab.
  explicit TabController(std::size_t length, std::size_t initialIndex = 0);

  std::size_t length() const { return length_; }
  std::size_t index() const { return index_; }
  // Selects tab `index` (past the end: the last) and tells the listeners when it changed.
  void select(std::size_t index);

 private:
  std::size_t length_;
  std::size_t index_;
};

}  // namespace jw::ui
