#pragma once

#include <string>

#include "platform/toolkit/widgets/build_context.h"

namespace jotwell {

// Shows `message` in a snack bar along the bottom of the window, for the usual four seconds.
void showSnackMessage(jw::ui::BuildContext& context, std::string message);

}  // namespace jotwell
