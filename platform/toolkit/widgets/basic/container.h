#pragma once

#include <optional>

#include "platform/toolkit/foundation/alignment.h"
#include "platform/toolkit/foundation/edge_insets.h"
#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/painting/box_decoration.h"
#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// A box: `margin` outside, a fixed `width`/`height` when given, a decoration (or a plain
// `color`), `padding` inside, `child` at `alignment` when given.
struct Container {
  Key key{};
  std::optional<double> width{};
  std::optional<double> height{};
  EdgeInsets margin{};
  EdgeInsets padding{};
  std::optional<Color> color{};
  std::optional<BoxDecoration> decoration{};
  std::optional<Alignment> alignment{};
  Control child{};

  Control build(BuildContext& context) const;
};

}  // namespace jw::ui
