#pragma once

#include <optional>

#include "platform/engine/text/icon_names.h"
#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/painting/color.h"
#include "platform/toolkit/rendering/render_icon.h"
#include "platform/toolkit/widgets/basic/icon_defaults.h"
#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// The Material icons by name: `icons::push_pin`, `icons::folder_outlined`.
namespace icons = text::icons;
using IconGlyph = text::Icon;

// The glyph of a Material icon in a square box, in the size and colour given or those of its
// place (IconDefaults).
struct RawIcon {
  Key key{};
  IconGlyph icon{};
  double size = 24;
  Color color{0xFF000000};

  using Node = RenderIcon;
  void updateNode(RenderIcon& node) const { node.setIcon(icon, size, color); }
};

struct Icon {
  Key key{};
  IconGlyph icon{};
  std::optional<double> size{};
  std::optional<Color> color{};

  Control build(BuildContext& context) const {
    const IconDefaults* defaults = context.maybeInherited<IconDefaults>();
    const IconDefaults d = defaults != nullptr ? *defaults : IconDefaults{};
    return RawIcon{.icon = icon, .size = size.value_or(d.size), .color = color.value_or(d.color)};
  }
};

}  // namespace jw::ui
