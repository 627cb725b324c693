#pragma once

#include <functional>
#include <memory>

#include "models/note.h"
#include "platform/toolkit/foundation/callbacks.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/state.h"

namespace jotwell {

// The editable row of one checklist entry: its checkbox, a one-line field ("Item") and a remove
// button. It reports each change as a changed copy of the entry (the user's own edits only, never
// text the parent hands in) and changes no list itself. Text from a rebuild replaces the field's
// only while the field does not have the focus. Enter moves the focus on, then submits. Event
// loop thread.
struct ChecklistItemTile {
  jw::ui::Key key{};
  ChecklistItem item{};
  jw::ui::ValueChanged<ChecklistItem> onChanged{};
  jw::ui::Callback onDelete{};
  jw::ui::Callback onSubmit{};
  // Read once, when the tile is first shown: its field then asks for the focus after that frame.
  bool autofocus = false;

  std::unique_ptr<jw::ui::StateBase> createState() const;
};

}  // namespace jotwell
