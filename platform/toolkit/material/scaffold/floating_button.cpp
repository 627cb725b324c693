/*
 * Builds the stateful body of the floating action button. The body is a square ink surface in the
 * primary-container colours with a centred 24 icon, wrapped in a tooltip. The state keeps only
 * whether the pointer is over the button. The surface's hover callback sets that flag and asks for
 * a rebuild, which lifts the shadows from level 3 to level 4.
 */
#include "platform/toolkit/material/scaffold/floating_button.h"

#include "platform/toolkit/material/feedback/text_tip.h"
#include "platform/toolkit/material/ink/ink_surface.h"
#include "platform/toolkit/material/style/elevation.h"
#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jw::ui {
namespace {

class FloatingButtonState final : public State<FloatingButton> {
 public:
  Control build(BuildContext& context) override {
    const FloatingButton& b = control();
    const ColorScheme& c = Theme::of(context).colors;
    // The side of the square is 40 when small and 56 otherwise; the corner radius below makes the
    // same choice, 12 or 16.
    const double extent = b.small ? 40 : 56;
    return TextTip{.text = b.tooltip,
                   .child = SizedBox{
                       .width = extent,
                       .height = extent,
                       .child =
                           InkSurface{
                               .container = c.primaryContainer,
                               .content = c.onPrimaryContainer,
                               .radius = BorderRadius::all(b.small ? 12 : 16),
                               .shadows = shadowsOf(
                                   hovered_ ? Elevation::level4 : Elevation::level3, c.shadow),
                               .onTap = b.onPressed,
                               .onHover =
                                   [this](bool hovered) {
                                     // Each hover change rebuilds, so the next build picks its
                                     // shadow level from the new value.
                                     hovered_ = hovered;
                                     rebuild();
                                   },
                               .child = Center{.child = RawIcon{.icon = b.icon,
                                                                .size = 24,
                                                                .color = c.onPrimaryContainer}},
                           },
                   }};
  }

 private:
  bool hovered_ = false;
};

}  // namespace

// Each mounted button gets its own state, so hover is tracked per button.
std::unique_ptr<StateBase> FloatingButton::createState() const {
  return std::make_unique<FloatingButtonState>();
}

}  // namespace jw::ui
