#pragma once

#include <memory>
#include <optional>

#include "models/note.h"
#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/state.h"

namespace jotwell {

// The note editor, a page pushed over the home screen: on a new note (no `note`; it starts as
// `type`) or on an existing one (its own type; `type` is ignored). It edits a working copy and
// writes it only on the way out: the back arrow, the Save button, Escape and the system's back
// request all save first (a blank new note and an unchanged note write nothing) and close the
// page unless the write failed, which a snack bar shows. Leaving again while a write runs
// closes the page at once. Closing the window saves the same way, and the window closes once the
// write is in the local cache; a failed save keeps it open. Event loop thread; needs the state
// scope, a theme, a navigator and a snack bar host above it.
struct EditorScreen {
  jw::ui::Key key{};
  std::optional<Note> note{};
  NoteType type = NoteType::note;

  std::unique_ptr<jw::ui::StateBase> createState() const;
};

}  // namespace jotwell
