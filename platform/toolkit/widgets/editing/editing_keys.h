#pragma once

#include <optional>

#include "platform/toolkit/widgets/editing/edit_action.h"
#include "platform/toolkit/widgets/focus/keys.h"

namespace jw::ui::editing_keys {

// The editing step a key press stands for in a text field; none for keys a field leaves to
// the controls around it (Tab, Escape, Control+N, ...). Up, Down, Page Up and Page Down move
// only in multi-line fields; Enter breaks the line there and submits elsewhere.
std::optional<EditAction> actionFor(const KeyEvent& event, bool multiline);

// Whether a text field keeps a key that is no editing step, so that nothing around the field
// sees it: a printable key without Control, Alt or the Windows key types a character.
bool typesCharacter(const KeyEvent& event);

}  // namespace jw::ui::editing_keys
