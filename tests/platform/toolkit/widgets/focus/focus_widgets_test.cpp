#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit/widgets/app_binding.h"
#include "platform/toolkit/widgets/editing/text_field.h"
#include "platform/toolkit/widgets/focus/focus.h"
#include "platform/toolkit/widgets/focus/shortcuts.h"
#include "platform/toolkit/widgets/navigation/window_frame.h"
#include "platform/toolkit/widgets/widgets.h"
#include "tests/platform/toolkit/widgets/keyboard_input.h"

namespace jw::ui {
namespace {

using testing::Finder;
using testing::press;
using testing::ScreenTester;
using testing::type;

Control field(const char* name, FocusNode& node, TextAction action = TextAction::done,
              bool autofocus = false, std::function<void(const std::string&)> onSubmitted = {}) {
  return SizedBox{.key = name,
                  .width = 200,
                  .child = TextField{.focusNode = &node,
                                     .autofocus = autofocus,
                                     .action = action,
                                     .onSubmitted = std::move(onSubmitted)}};
}

TEST(FocusWidgets, TabAndTheNextFieldActionGoInReadingOrder) {
  // Before the screen, which releases the fields that use them when it goes; `x` is a stop that
  // is not a field (a button).
  FocusNode a, b, c, x;
  std::vector<std::string> submitted;
  ScreenTester screen;
  // "b" is declared first but stands to the right of "a".
  screen.show(WindowFrame{
      .home = Column{.children = {
                         Row{.children = {field("b", b), field("a", a, TextAction::next, true,
                                                               [&](const std::string& t) {
                                                                 submitted.push_back("a:" + t);
                                                               })}},
                         Focus{.node = &x, .child = SizedBox{.width = 40, .height = 20}},
                         field("c", c),
                     }}});
  screen.settle();
  // Rows read left to right: the row holds b then a, so Tab from a (autofocused) goes to x.
  EXPECT_TRUE(a.hasPrimaryFocus()) << "autofocus after the first frame";
  const auto focused = [&] {
    return a.hasPrimaryFocus()   ? "a"
           : b.hasPrimaryFocus() ? "b"
           : c.hasPrimaryFocus() ? "c"
           : x.hasPrimaryFocus() ? "x"
                                 : "-";
  };
  std::string order;
  for (int i = 0; i < 5; ++i) {
    press(screen, keys::tab);
    order += focused();
  }
  EXPECT_EQ(order, "xcbax");
  press(screen, keys::tab, kShift);
  EXPECT_STREQ(focused(), "a");
  type(screen, "x");
  press(screen, keys::enter);  // next: the focus moves on to the next field, then it submits
  EXPECT_STREQ(focused(), "c");
  EXPECT_EQ(submitted, std::vector<std::string>{"a:x"});
  screen.tap(Finder::key("b"));  // the focus follows a press
  EXPECT_STREQ(focused(), "b");
}

struct NewNote final : Intent {};
struct SelectEverything final : Intent {};
struct PlainQ final : Intent {};

TEST(FocusWidgets, ShortcutsFireUnlessTheFocusedFieldTakesTheKey) {
  FocusNode fieldFocus;
  TextController text;
  std::vector<std::string> fired;
  ActionMap actions;
  ScreenTester screen;
  actions.on<NewNote>([&](const NewNote&) { fired.push_back("new"); });
  actions.on<SelectEverything>([&](const SelectEverything&) { fired.push_back("all"); });
  actions.on<PlainQ>([&](const PlainQ&) { fired.push_back("q"); });
  screen.show(WindowFrame{
      .home = Shortcuts{
          .map = {{KeyCombination::control(keys::letter('n')), std::make_shared<NewNote>()},
                  {KeyCombination::control(keys::letter('a')),
                   std::make_shared<SelectEverything>()},
                  {KeyCombination{keys::letter('q'), 0}, std::make_shared<PlainQ>()}},
          .actions = actions,
          .child = Focus{.autofocus = true,
                         .child = Column{.children = {SizedBox{
                                             .key = "field",
                                             .width = 200,
                                             .child = TextField{.controller = &text,
                                                                .focusNode = &fieldFocus}}}}}}});
  screen.settle();
  // Without a click: the holder took the focus once the screen was shown.
  press(screen, keys::letter('n'), kControl);
  press(screen, keys::letter('q'));
  press(screen, keys::letter('n'), kControl | kShift);  // Shift held: not the shortcut
  EXPECT_EQ(fired, (std::vector<std::string>{"new", "q"}));

  screen.tap(Finder::key("field"));
  ASSERT_TRUE(fieldFocus.hasPrimaryFocus());
  fired.clear();
  // Whether the window hears that the key was handled: after a handled key it drops the
  // character the key would type.
  const auto handled = [](std::uint32_t key, std::uint32_t modifiers) {
    const JwKeyEvent down{
        JW_KEY_EVENT_VERSION, sizeof(JwKeyEvent), JW_KEY_EVENT_DOWN, key, 0, modifiers, 0};
    const bool result = AppBinding::instance().keyEvent(down);
    JwKeyEvent up = down;
    up.kind = JW_KEY_EVENT_UP;
    AppBinding::instance().keyEvent(up);
    return result;
  };
  EXPECT_FALSE(handled(keys::letter('q'), 0)) << "the field waits for the character it types";
  type(screen, "q");
  EXPECT_TRUE(handled(keys::letter('a'), kControl));  // selects all in the field
  screen.pump();
  press(screen, keys::letter('n'), kControl);  // not an editing key: goes on to the shortcuts
  EXPECT_EQ(fired, std::vector<std::string>{"new"});
  EXPECT_EQ(text.selection(), (TextSelection{0, 1}));
}

}  // namespace
}  // namespace jw::ui
