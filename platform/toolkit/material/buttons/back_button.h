#pragma once

#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// The app bar's leading arrow of a pushed page: a back request to the page's navigator, the
// same as Escape, so the page's pop guards are asked first.
struct BackButton {
  Key key{};

  Control build(BuildContext& context) const;
};

}  // namespace jw::ui
