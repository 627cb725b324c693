#include "platform/toolkit/widgets/focus/shortcut_map.h"

namespace jw::ui {

// The first match wins: entries are tried in the order given, so an earlier combination hides a
// later duplicate.
const Intent* ShortcutMap::intentFor(const KeyEvent& event) const {
  for (const auto& [combination, intent] : entries_) {
    if (combination.matches(event)) {
      return intent.get();
    }
  }
  return nullptr;
}

}  // namespace jw::ui
