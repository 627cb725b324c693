#pragma once

#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"

namespace jotwell {

// The row of choice chips that narrows the notes list to one folder: "All", then one chip per
// folder in the order of their names. The choice lives in folderFilterProvider; tapping the
// chosen folder again, or "All", chooses all folders. While the folders load the bar keeps its
// 44-unit strip free; with no folders, or when they fail to load, it shows nothing.
struct FolderFilterBar {
  jw::ui::Key key{};

  jw::ui::Control build(jw::ui::BuildContext& context) const;
};

}  // namespace jotwell
