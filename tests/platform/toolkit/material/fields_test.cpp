/*
 * Drives the edit field through a ScreenTester. Each test wraps a field with framed(), shows it,
 * then taps, types or sets the controller's text. It then checks the drawn geometry, which texts
 * are on screen, and the controller, focus or callback state that results. Tests share no state:
 * each builds its own screen, controller and focus node.
 */
#include <gtest/gtest.h>

#include "platform/toolkit/material/buttons/icon_button.h"
#include "platform/toolkit/material/fields/edit_field.h"
#include "platform/toolkit/material/theme/app_frame.h"
#include "platform/toolkit/widgets/navigation/window_frame.h"
#include "platform/toolkit/widgets/widgets.h"
#include "tests/platform/toolkit/widgets/keyboard_input.h"
#include "tests/support/screen_tester.h"

namespace jw::ui {
namespace {

using testing::Finder;
using testing::ScreenTester;
using testing::type;

// Places the field under test above a second field keyed "other", in a column that stretches its
// children across the padded window. Tapping "other" is how the tests take the focus away from the
// field under test.
Control framed(Control field) {
  return AppFrame{
      .themeMode = ThemeMode::light,
      .home = WindowFrame{
          .home = Padding{.padding = EdgeInsets::all(24),
                          .child = Column{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                          .spacing = 24,
                                          .children = {
                                              std::move(field),
                                              EditField{.key = "other"},
                                          }}}}};
}

TEST(EditField, TheLabelRestsInsideUntilFocusedAndTheHintShowsOnlyThen) {
  // Both looks must keep the same label behaviour. SCOPED_TRACE tags any failure with the look's
  // enum value, so the failing look can be told apart.
  for (const FieldLook look : {FieldLook::filled, FieldLook::outlined}) {
    SCOPED_TRACE(static_cast<int>(look));
    TextController text;
    FocusNode focus;
    ScreenTester screen;
    screen.show(framed(EditField{.key = "field",
                                 .controller = &text,
                                 .focusNode = &focus,
                                 .look = look,
                                 .label = "Email",
                                 .hint = "you@example.com"}));
    // The resting box sets the references: a height of 56, and a centre line that the resting
    // label must share to within one pixel.
    const Rect box = screen.rectOf(Finder::key("field"));
    EXPECT_EQ(box.height(), 56);
    EXPECT_NEAR(screen.centreOf(Finder::text("Email")).y, box.centre().y, 1);
    // While the field is unfocused and empty, the label sits where the text would go and the hint
    // stays hidden.
    EXPECT_FALSE(screen.exists(Finder::text("you@example.com")));

    // A press at the box's far end, away from the text, gives the field the focus.
    screen.tapAt({box.right - 4, box.centre().y});
    EXPECT_TRUE(focus.hasFocus());
    // Once focused, the label floats: its centre must be no lower than 16 below the box top. Only
    // now does the hint appear.
    EXPECT_LE(screen.centreOf(Finder::text("Email")).y, box.top + 16);
    EXPECT_TRUE(screen.exists(Finder::text("you@example.com")));

    // The typed letter goes through the focused field into the controller, and any text at all
    // hides the hint.
    type(screen, "a");
    EXPECT_EQ(text.text(), "a");
    EXPECT_FALSE(screen.exists(Finder::text("you@example.com")));
    // Filled, the text moves down under the label; outlined, it stays in the middle.
    screen.tap(Finder::key("other"));
    // With text present, the label must stay floated after the focus leaves rather than drop back
    // inside the box.
    EXPECT_FALSE(focus.hasFocus());
    EXPECT_LE(screen.centreOf(Finder::text("Email")).y, box.top + 16);
  }
}

// Showing a second tree on the same screen replaces the first. The trees differ only in the error
// string, which must hide the supporting text even though that text is still set.
TEST(EditField, ErrorTextTakesThePlaceOfSupportingText) {
  ScreenTester screen;
  screen.show(framed(EditField{.look = FieldLook::outlined,
                               .label = "Password",
                               .supporting = "At least 6 characters",
                               .obscured = true}));
  EXPECT_TRUE(screen.exists(Finder::text("At least 6 characters")));
  screen.show(framed(EditField{.look = FieldLook::outlined,
                               .label = "Password",
                               .supporting = "At least 6 characters",
                               .error = "Wrong password",
                               .obscured = true}));
  EXPECT_TRUE(screen.exists(Finder::text("Wrong password")));
  EXPECT_FALSE(screen.exists(Finder::text("At least 6 characters")));
}

// Every callback appends to heard, so the final comparison checks both which callbacks fire and
// their order. Typing gives one change, Enter submits the same text, and the trailing button's
// press adds only its own entry, with no change or submit.
TEST(EditField, EnterSubmitsAndTheTrailingButtonTakesItsOwnPress) {
  std::vector<std::string> heard;
  TextController text;
  ScreenTester screen;
  screen.show(framed(EditField{
      .key = "field",
      .controller = &text,
      .look = FieldLook::rounded,
      .hint = "Search notes",
      .leadingIcon = icons::search,
      .trailing = IconButton{.icon = icons::close, .onPressed = [&] { heard.push_back("clear"); }},
      .dense = true,
      .onChanged = [&](const std::string& t) { heard.push_back("changed " + t); },
      .onSubmitted = [&](const std::string& t) { heard.push_back("submitted " + t); }}));
  // A dense field is 40 high, against 56 for the regular field. The leading icon must lie wholly
  // left of the hint.
  EXPECT_EQ(screen.rectOf(Finder::key("field")).height(), 40);
  EXPECT_LT(screen.rectOf(Finder::icon(icons::search)).right,
            screen.rectOf(Finder::text("Search notes")).left);
  // Tapping the hint focuses the field, so the typed letter and Enter reach it.
  screen.tap(Finder::text("Search notes"));
  type(screen, "x");
  testing::press(screen, keys::enter);
  screen.tap(Finder::icon(icons::close));
  EXPECT_EQ(heard, (std::vector<std::string>{"changed x", "submitted x", "clear"}));
}

// With minLines of 5, the empty field is at least five 24-high lines tall. Eight lines of text are
// three lines more than that, so the height must grow by at least 3 × 24, less one pixel for
// rounding.
TEST(EditField, AMultiLineFieldGrowsWithItsText) {
  TextController text;
  ScreenTester screen;
  screen.show(framed(EditField{.key = "field",
                               .controller = &text,
                               .look = FieldLook::borderless,
                               .hint = "Write something...",
                               .multiline = true,
                               .minLines = 5}));
  const double empty = screen.rectOf(Finder::key("field")).height();
  EXPECT_GE(empty, 5 * 24);
  // The text is set on the controller rather than typed. pump() lays the field out again before it
  // is measured, and the hint must be gone once text exists.
  text.setText("1\n2\n3\n4\n5\n6\n7\n8");
  screen.pump();
  EXPECT_GE(screen.rectOf(Finder::key("field")).height(), empty + 3 * 24 - 1);
  EXPECT_FALSE(screen.exists(Finder::text("Write something...")));
}

}  // namespace
}  // namespace jw::ui
