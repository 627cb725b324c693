#pragma once

#include <memory>
#include <optional>

#include "platform/toolkit/painting/color.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/state.h"

namespace jw::ui {

// Material's circular progress indicator: a ring `size` across in the primary colour (or
// `color`). With a `value` (0 to 1) the arc shows that share of the turn over a faint track;
// without one it is indeterminate: an arc that grows, shrinks and turns, for as long as it is
// shown. The default is the 48 ring of a loading page; buttons show an 18 ring with a 2 stroke.
struct CircularProgress {
  Key key{};
  std::optional<double> value{};
  double size = 48;
  double strokeWidth = 4;
  std::optional<Color> color{};

  std::unique_ptr<StateBase> createState() const;
};

}  // namespace jw::ui
