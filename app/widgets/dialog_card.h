#pragma once

#include <string>
#include <vector>

#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"

namespace jotwell {

// The card of a modal dialog: a title, the content under it and the actions along its bottom
// edge, right-aligned, on the high surface container with large rounded corners.
struct DialogCard {
  jw::ui::Key key{};
  std::string title{};
  jw::ui::Control content{};
  std::vector<jw::ui::Control> actions{};

  jw::ui::Control build(jw::ui::BuildContext& context) const;
};

}  // namespace jotwell
