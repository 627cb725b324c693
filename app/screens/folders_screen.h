#pragma once

#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"

namespace jotwell {

// The page on which the user creates and deletes folders: the signed-in user's folders as the
// folders stream orders them, "New folder" in the app bar, a delete button per row that asks
// first. Rows follow the stream; the page adds or removes none itself.
struct FoldersScreen {
  jw::ui::Key key{};

  jw::ui::Control build(jw::ui::BuildContext& context) const;
};

}  // namespace jotwell
