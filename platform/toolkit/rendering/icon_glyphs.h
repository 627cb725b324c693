#pragma once

#include <memory>

#include "platform/engine/text/icon.h"
#include "platform/toolkit/painting/color.h"
#include "platform/toolkit/painting/paragraph.h"

namespace jw::ui {

// The laid-out glyphs of icons, shared by all icons of the same look on the same engine: a screen
// shows the same few icons many times over. A glyph lives while an icon holds it. Event loop
// thread only.
class IconGlyphs {
 public:
  // The glyph of `icon` at `size` logical pixels in `color`, centred on a line `size` high.
  static std::shared_ptr<const Paragraph> of(text::Icon icon, double size, Color color);
  // The fonts changed: glyphs asked for from now on are laid out anew.
  static void fontsChanged();
};

}  // namespace jw::ui
