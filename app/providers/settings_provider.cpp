/*
 * Defines the sort order and theme mode notifier providers.
 */
#include "providers/settings_provider.h"

namespace jotwell {

const jw::state::NotifierProvider<SortOrderNotifier> sortOrderProvider;
const jw::state::NotifierProvider<ThemeModeNotifier> themeModeProvider;

}  // namespace jotwell
