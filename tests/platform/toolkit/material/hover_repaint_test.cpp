// The mouse over one button of a window full of Material components repaints that button alone.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "platform/toolkit/material/buttons/icon_button.h"
#include "platform/toolkit/widgets/app_binding.h"
#include "tests/support/screen_tester.h"
#include "tools/gallery/material_pages.h"

namespace jw::ui {
namespace {

using testing::Finder;
using testing::ScreenTester;

// The physical pixels `rect` touches, and one more around it for anti-aliasing, as the frame's
// damage gives them.
raster::IRect damageOf(const Rect& rect, double ratio) {
  return {static_cast<int>(std::floor(rect.left * ratio)) - 1,
          static_cast<int>(std::floor(rect.top * ratio)) - 1,
          static_cast<int>(std::ceil(rect.right * ratio)) + 1,
          static_cast<int>(std::ceil(rect.bottom * ratio)) + 1};
}

TEST(MaterialRepaint, AHoverChangeRepaintsOnlyTheButtonItChanges) {
  for (const double ratio : {1.0, 1.5}) {
    SCOPED_TRACE(ratio);
    gallery::MaterialGallery gallery;
    ScreenTester screen({.width = 1280, .height = 720, .devicePixelRatio = ratio});
    screen.show(gallery.together({"selection", "fields", "page"}));
    screen.settle();
    // The settings action of the page's app bar: the icon button around its icon.
    const Rect icon = screen.rectOf(Finder::icon(icons::settings_outlined));
    std::optional<Rect> button;
    for (Element* e : screen.findAll(Finder::type<IconButton>())) {
      const std::optional<Rect> r = e->windowRect();
      if (r && r->contains(icon.centre())) {
        button = r;
      }
    }
    ASSERT_TRUE(button);
    // Below the app bar, where nothing answers the mouse.
    const Offset away{button->centre().x, button->bottom + 200};
    screen.moveMouseTo(away);
    screen.settle();

    struct Move {
      const char* what;
      Offset to;
    };
    for (const Move& move : {Move{"onto the button", button->centre()}, Move{"off it", away}}) {
      SCOPED_TRACE(move.what);
      const long before = AppBinding::instance().framesSubmitted();
      screen.moveMouseTo(move.to);
      ASSERT_GT(AppBinding::instance().framesSubmitted(), before) << "the hover repaints nothing";
      const std::optional<raster::IRect>& damage = AppBinding::instance().lastDamage();
      ASSERT_TRUE(damage) << "the whole window was drawn";
      EXPECT_EQ(*damage, damageOf(*button, ratio));
      screen.settle();
    }
  }
}

}  // namespace
}  // namespace jw::ui
