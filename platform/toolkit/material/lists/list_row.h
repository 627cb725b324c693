#pragma once

#include <string>

#include "platform/toolkit/foundation/callbacks.h"
#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// A row of a list: a leading control (an icon, a checkbox), a headline, an optional supporting
// text, and a trailing control. One line is 56 high, two 72, three 88 (`threeLine`: the
// supporting text may take two lines). Texts that do not fit end in an ellipsis. With `onTap`
// the row answers the pointer.
struct ListRow {
  Key key{};
  Control leading{};
  std::string headline{};
  std::string supporting{};
  bool threeLine = false;
  Control trailing{};
  Callback onTap{};

  Control build(BuildContext& context) const;
};

}  // namespace jw::ui
