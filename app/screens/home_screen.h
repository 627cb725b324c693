#pragma once

#include <memory>

#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/state.h"

namespace jotwell {

// The main screen of a signed-in user: the app bar "Jotwell" with the folders and settings
// buttons, four tabs (Pipeline, To-Do, Groceries, Notes) over their bodies, the new-checklist
// and new-note buttons on the Notes tab, and the shortcuts Ctrl+N (new note), Ctrl+L (new
// checklist) and Ctrl+F (the search box), which work on every tab as soon as the screen shows.
// It owns the note operations its tabs offer: opening a note in the editor, putting it on the
// pipeline board or taking it off, and deleting it. Event loop thread; needs the state scope, a
// theme, a navigator and a snack bar host above it.
struct HomeScreen {
  jw::ui::Key key{};

  std::unique_ptr<jw::ui::StateBase> createState() const;
};

}  // namespace jotwell
