#pragma once

#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"

namespace jotwell {

// The settings page: who is signed in and signing out, the theme mode, the notes list's order,
// and the program's version. Built again whenever the theme mode or the sort order changes; a
// completed sign-out closes the page.
struct SettingsScreen {
  jw::ui::Key key{};

  jw::ui::Control build(jw::ui::BuildContext& context) const;
};

}  // namespace jotwell
