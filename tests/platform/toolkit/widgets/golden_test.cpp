// A small screen drawn by the toolkit compared pixel by pixel with the PNG files in golden/. With
// JW_UPDATE_GOLDENS=1 in the environment the test writes the files instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/toolkit/widgets/widgets.h"
#include "tests/support/golden.h"
#include "tests/support/screen_tester.h"

namespace jw::ui {
namespace {

using testing::ScreenTester;

// Palette shared by the scene and its chips.
constexpr Color kInk{0xFF1D1B20};
constexpr Color kMuted{0xFF49454F};
constexpr Color kLine{0xFFCAC4D0};
constexpr Color kAccent{0xFF6750A4};
constexpr Color kAccentSoft{0xFFE8DEF8};
// Up to this many pixels may differ from the golden before the comparison fails.
constexpr int kDifferingPixelsAllowed = 4;

Control chip(const std::string& label, bool selected) {
  // When selected, the border has the same colour as the fill and cannot be seen; unselected chips
  // are white with a kLine border. The min-size Row lets each chip's width follow its label.
  return Container{
      .height = 28,
      .padding = EdgeInsets::symmetric(10, 0),
      .decoration = BoxDecoration{.color = selected ? kAccentSoft : Color{0xFFFFFFFF},
                                  .border = BorderSide{.color = selected ? kAccentSoft : kLine},
                                  .borderRadius = BorderRadius::all(8)},
      .child = Row{.mainAxisSize = MainAxisSize::min,
                   .children = {Text{.text = label, .style = {.fontSize = 12, .color = kInk}}}}};
}

// A card with a shadow, a head row of text and icons, a struck-through entry, chips that wrap and
// a foot row whose time keeps to the right.
Control scene() {
  // The empty Expanded takes the spare height, which pushes the foot row to the bottom of the
  // card.
  return Container{
      .padding = EdgeInsets::all(12),
      .color = Color{0xFFF4F1F8},
      .child = Container{
          .padding = EdgeInsets::all(12),
          .decoration =
              BoxDecoration{.color = Color{0xFFFFFFFF},
                            .borderRadius = BorderRadius::all(12),
                            .shadows = {BoxShadow{
                                .color = Color{0x33000000}, .offset = {0, 2}, .blurRadius = 4}}},
          .child = Column{
              .crossAxisAlignment = CrossAxisAlignment::stretch,
              .spacing = 8,
              .children = {
                  Row{.spacing = 8,
                      .children = {Icon{.icon = icons::checklist, .size = 20, .color = kMuted},
                                   Expanded{.child = Text{.text = "A title long enough to be cut "
                                                                  "off here",
                                                          .style = {.fontSize = 16,
                                                                    .weight = FontWeight::medium,
                                                                    .color = kInk},
                                                          .maxLines = 1,
                                                          .ellipsis = true}},
                                   Icon{.icon = icons::push_pin, .size = 18, .color = kMuted},
                                   Icon{.icon = icons::task_alt, .size = 20, .color = kAccent}}},
                  Row{.spacing = 6,
                      .children = {Icon{.icon = icons::check_box, .size = 18, .color = kMuted},
                                   Text{.text = "Eggs",
                                        .style = {.color = kMuted, .lineThrough = true}}}},
                  Wrap{.spacing = 6,
                       .runSpacing = 6,
                       .children = {chip("All", true), chip("Work", false), chip("Home", false),
                                    chip("Recipes", false), chip("Travel", false)}},
                  Expanded{.child = SizedBox{}},
                  Row{.children = {Icon{.icon = icons::label_outline, .size = 14, .color = kMuted},
                                   Spacer{},
                                   Text{.text = "Mar 7 3:05\u202FPM",
                                        .style = {.fontSize = 12, .color = kMuted}}}}}}}};
}

// Renders the scene in a 300 x 200 logical window. It compares the frame with name.png in the
// golden directory and passes a temp-directory path for the actual image. An empty result means
// the frame matched.
void expectMatchesGolden(const std::string& name, double ratio) {
  ScreenTester tester({.width = 300, .height = 200, .devicePixelRatio = ratio});
  tester.show(scene());
  const std::optional<std::string> problem = testing::compareWithGolden(
      tester.engine().frame(), std::filesystem::path(JW_TEST_GOLDEN_DIR) / (name + ".png"),
      std::filesystem::temp_directory_path() / ("jw-" + name + "-actual.png"), name,
      {.allowedPixels = kDifferingPixelsAllowed});
  // The message is printed only when a problem was returned.
  EXPECT_FALSE(problem.has_value()) << problem.value_or("");
}

// One golden per ratio, because the frame is 300 x 200 physical pixels at 1.0 and 450 x 300 at
// 1.5.
TEST(ToolkitGolden, ACardWithTextIconsChipsAndAShadowAtEachRatio) {
  expectMatchesGolden("card_100", 1.0);
  expectMatchesGolden("card_150", 1.5);
}

}  // namespace
}  // namespace jw::ui
