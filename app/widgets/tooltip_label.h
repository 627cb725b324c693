#pragma once

#include <string>

#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"

namespace jotwell {

// `child` with a tooltip: `text` in a small label on the inverse surface, shown under it once
// the mouse rests on it.
jw::ui::Control withTooltip(jw::ui::BuildContext& context, std::string text, jw::ui::Control child);

}  // namespace jotwell
