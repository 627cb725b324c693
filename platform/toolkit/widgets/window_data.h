#pragma once

#include "platform/toolkit/foundation/size.h"
#include "platform/toolkit/widgets/build_context.h"

namespace jw::ui {

enum class Brightness { light, dark };

// The window the tree is shown in, as inherited data at the root: its logical size, its
// device-pixel ratio and the platform's brightness. Places that read it rebuild when it changes.
struct WindowData {
  Size size{};
  double devicePixelRatio = 1;
  Brightness platformBrightness = Brightness::light;

  static const WindowData& of(BuildContext& context) { return context.inherited<WindowData>(); }

  friend bool operator==(const WindowData&, const WindowData&) = default;
};

}  // namespace jw::ui
