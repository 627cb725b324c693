#pragma once

#include "platform/state/notifier_provider.h"
#include "providers/sort_order_notifier.h"
#include "providers/theme_mode_notifier.h"

namespace jotwell {

// The notes list's order and the theme mode, each held by one notifier for the run; their
// setters are reached through RootScope::notifier.
extern const jw::state::NotifierProvider<SortOrderNotifier> sortOrderProvider;
extern const jw::state::NotifierProvider<ThemeModeNotifier> themeModeProvider;

}  // namespace jotwell
