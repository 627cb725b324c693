/*
 * Turns key presses into editing actions for text fields. actionFor ignores anything but a press,
 * keeps only the modifier bits in kAllModifiers, handles Enter itself, then takes the first row of
 * kBindings whose key and modifiers match exactly, skipping multilineOnly rows in single-line
 * fields. typesCharacter separately decides whether a press types text.
 */
#include "platform/toolkit/widgets/editing/editing_keys.h"

#include <array>

namespace jw::ui::editing_keys {
namespace {

using K = EditAction::Kind;
using M = Movement;
constexpr std::uint32_t kNone = 0;
// Rows compare modifiers for equality, so Control+Shift needs rows of its own rather than matching
// the Control rows.
constexpr std::uint32_t kControlShift = kControl | kShift;

struct Binding {
  std::uint32_t key;
  std::uint32_t modifiers;
  EditAction action;
  // Such rows are skipped in single-line fields, so Up, Down, Page Up and Page Down find no action
  // there.
  bool multilineOnly = false;
};

// A caret key moves with no modifier, extends with Shift; Control makes it go further.
constexpr std::array kBindings{
    Binding{keys::left, kNone, {K::move, M::previousCharacter}},
    Binding{keys::left, kShift, {K::extend, M::previousCharacter}},
    Binding{keys::left, kControl, {K::move, M::previousWord}},
    Binding{keys::left, kControlShift, {K::extend, M::previousWord}},
    Binding{keys::right, kNone, {K::move, M::nextCharacter}},
    Binding{keys::right, kShift, {K::extend, M::nextCharacter}},
    Binding{keys::right, kControl, {K::move, M::nextWord}},
    Binding{keys::right, kControlShift, {K::extend, M::nextWord}},
    Binding{keys::up, kNone, {K::move, M::lineUp}, true},
    Binding{keys::up, kShift, {K::extend, M::lineUp}, true},
    Binding{keys::down, kNone, {K::move, M::lineDown}, true},
    Binding{keys::down, kShift, {K::extend, M::lineDown}, true},
    Binding{keys::pageUp, kNone, {K::move, M::pageUp}, true},
    Binding{keys::pageUp, kShift, {K::extend, M::pageUp}, true},
    Binding{keys::pageDown, kNone, {K::move, M::pageDown}, true},
    Binding{keys::pageDown, kShift, {K::extend, M::pageDown}, true},
    Binding{keys::home, kNone, {K::move, M::lineStart}},
    Binding{keys::home, kShift, {K::extend, M::lineStart}},
    Binding{keys::home, kControl, {K::move, M::textStart}},
    Binding{keys::home, kControlShift, {K::extend, M::textStart}},
    Binding{keys::end, kNone, {K::move, M::lineEnd}},
    Binding{keys::end, kShift, {K::extend, M::lineEnd}},
    Binding{keys::end, kControl, {K::move, M::textEnd}},
    Binding{keys::end, kControlShift, {K::extend, M::textEnd}},
    Binding{keys::backspace, kNone, {K::erase, M::previousCharacter}},
    Binding{keys::backspace, kShift, {K::erase, M::previousCharacter}},
    Binding{keys::backspace, kControl, {K::erase, M::previousWord}},
    Binding{keys::del, kNone, {K::erase, M::nextCharacter}},
    Binding{keys::del, kControl, {K::erase, M::nextWord}},
    Binding{keys::del, kShift, {K::cut}},
    Binding{keys::insert, kControl, {K::copy}},
    Binding{keys::insert, kShift, {K::paste}},
    Binding{keys::letter('a'), kControl, {K::selectAll}},
    Binding{keys::letter('c'), kControl, {K::copy}},
    Binding{keys::letter('x'), kControl, {K::cut}},
    Binding{keys::letter('v'), kControl, {K::paste}},
    Binding{keys::letter('z'), kControl, {K::undo}},
    Binding{keys::letter('y'), kControl, {K::redo}},
    Binding{keys::letter('z'), kControlShift, {K::redo}},
};

}  // namespace

std::optional<EditAction> actionFor(const KeyEvent& event, bool multiline) {
  if (!isPress(event)) {
    return std::nullopt;
  }
  // Bits outside kAllModifiers play no part in the exact match below.
  const std::uint32_t held = event.modifiers & kAllModifiers;
  // Shift+Enter acts like Enter; Enter with Control or Alt falls through to the table, which has
  // no Enter row, and so yields no action.
  if (event.key == keys::enter && (held == kNone || held == kShift)) {
    return multiline ? EditAction{K::insertLineBreak} : EditAction{K::submit};
  }
  for (const Binding& b : kBindings) {
    // First match wins and the match is exact: Control+Shift+Left finds only the extend-by-word
    // row, Alt+Left finds nothing. Shift+Backspace erases like Backspace, but Shift+Delete is cut.
    if (b.key == event.key && b.modifiers == held && (multiline || !b.multilineOnly)) {
      return b.action;
    }
  }
  return std::nullopt;
}

bool typesCharacter(const KeyEvent& event) {
  // Shift is left out on purpose, so a shifted printable key still types.
  const std::uint32_t others = kControl | kAlt | kMeta;
  // Unlike actionFor, the modifiers are not masked: only Control, Alt and Meta are tested, and any
  // other bits may be held.
  return isPress(event) && keys::isPrintable(event.key) && (event.modifiers & others) == 0;
}

}  // namespace jw::ui::editing_keys
