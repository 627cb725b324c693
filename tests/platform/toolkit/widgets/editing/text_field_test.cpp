/*
 * Tests TextField on a simulated screen at device pixel ratios 1.0 and 1.5: focus by tap, typing
 * and key presses through the test helpers, mouse selection, the engine's clipboard, IME
 * composition with its input window, multi-line growth and obscured text. Each test shows one
 * field bound to the fixture's controller and focus node, and records what the field reports
 * through onChanged and onSubmitted.
 */
#include "platform/toolkit/widgets/editing/text_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolkit/widgets/navigation/window_frame.h"
#include "platform/toolkit/widgets/widgets.h"
#include "tests/platform/toolkit/widgets/keyboard_input.h"

namespace jw::ui {
namespace {

using testing::Finder;
using testing::press;
using testing::ScreenTester;
using testing::type;

class TextFieldTest : public ::testing::TestWithParam<double> {
 protected:
  TextFieldTest() : screen({.devicePixelRatio = GetParam()}) {}

  // Wires the field to the fixture's controller, focus node and logs, then shows it at the top
  // left in a box keyed "field" of the given width, so tests can find and tap it.
  void show(TextField field, double width = 300) {
    field.controller = &text;
    field.focusNode = &focus;
    field.onChanged = [this](const std::string& t) { changes.push_back(t); };
    field.onSubmitted = [this](const std::string& t) { submitted.push_back(t); };
    screen.show(WindowFrame{
        .home =
            Align{.alignment = Alignment::topLeft(),
                  .child = SizedBox{.key = "field", .width = width, .child = std::move(field)}}});
    screen.settle();
  }
  RenderEditable& editable() {
    // Returns the render node of the first element found that is a RenderEditable, and throws if
    // none is shown.
    for (Element* e :
         screen.findAll(Finder{"the editable text", [](const Element& e) {
                                 return dynamic_cast<RenderEditable*>(e.renderNode()) != nullptr;
                               }})) {
      return *dynamic_cast<RenderEditable*>(e->renderNode());
    }
    throw std::runtime_error("no editable text on screen");
  }
  // Where the caret before `offset` is drawn, in the window.
  Offset caretAt(std::size_t offset) {
    const Rect caret = editable().paragraph()->caret(offset);
    // Uses the caret's left edge at its vertical middle, converted from the editable's coordinates
    // to the window's.
    return editable().toWindow({caret.left, (caret.top + caret.bottom) / 2});
  }
  void pointer(std::uint32_t kind, Offset at, std::uint32_t buttons) {
    screen.pointer(kind, at, buttons);
  }
  void click(Offset at) {
    pointer(JW_POINTER_DOWN, at, JW_BUTTON_PRIMARY);
    pointer(JW_POINTER_UP, at, 0);
  }

  // Declared before the screen, which releases the fields that use them when it goes.
  TextController text;
  FocusNode focus;
  std::vector<std::string> changes;
  std::vector<std::string> submitted;
  ScreenTester screen;
};

TEST_P(TextFieldTest, TypingAndSelectingWithTheMouse) {
  show({});
  screen.tap(Finder::key("field"));
  EXPECT_TRUE(focus.hasPrimaryFocus());
  type(screen, "hello");
  type(screen, " world");
  EXPECT_EQ(text.text(), "hello world");
  EXPECT_EQ(changes, (std::vector<std::string>{"hello", "hello world"}));
  text.setText("set by the screen");  // not the user's: not told
  EXPECT_EQ(changes.size(), 2u);
  text.setText("hello world");

  // Offset 8 lies inside "world", so both clicks land on that word.
  const Offset world = caretAt(8);
  click(world);
  screen.pump();
  click(world);
  screen.pump();
  EXPECT_EQ(text.selection(), (TextSelection{6, 11})) << "a double press takes the word";

  // Waiting 600 ms lets the next press count as a new first press rather than part of the earlier
  // clicks.
  screen.pump(std::chrono::milliseconds(600));
  pointer(JW_POINTER_DOWN, caretAt(1), JW_BUTTON_PRIMARY);
  pointer(JW_POINTER_MOVE, caretAt(3), JW_BUTTON_PRIMARY);
  pointer(JW_POINTER_MOVE, caretAt(5), JW_BUTTON_PRIMARY);
  pointer(JW_POINTER_UP, caretAt(5), 0);
  screen.pump();
  EXPECT_EQ(text.selection(), (TextSelection{1, 5}));
  // Control+Shift+Right moves the cursor from the end of "hello" to the start of "world", offset
  // 6.
  press(screen, keys::right, kShift | kControl);
  EXPECT_EQ(text.selection(), (TextSelection{1, 6}));
  // Enter in a single-line field submits the whole text.
  press(screen, keys::enter);
  EXPECT_EQ(submitted, std::vector<std::string>{"hello world"});
}

TEST_P(TextFieldTest, ClipboardGoesThroughTheEngine) {
  show({});
  screen.tap(Finder::key("field"));
  type(screen, "copy me");
  press(screen, keys::letter('a'), kControl);
  press(screen, keys::letter('c'), kControl);
  EXPECT_EQ(screen.engine().clipboardText(), "copy me");
  press(screen, keys::end);
  press(screen, keys::letter('v'), kControl);
  EXPECT_EQ(text.text(), "copy mecopy me");
  // The pasted CR LF becomes one space in this single-line field, and the paste is one undo step.
  screen.engine().setClipboardText("other\r\napp");
  press(screen, keys::letter('v'), kControl);
  EXPECT_EQ(text.text(), "copy mecopy meother app");
  press(screen, keys::letter('z'), kControl);
  EXPECT_EQ(text.text(), "copy mecopy me");
}

TEST_P(TextFieldTest, ImeCompositionAndItsWindow) {
  show({});
  EXPECT_FALSE(screen.engine().textInputRect());
  screen.tap(Finder::key("field"));
  type(screen, "a");
  screen.engine().sendComposition("k", 1);
  screen.pump();
  EXPECT_EQ(text.composing(), (TextRange{1, 2}));
  const std::optional<raster::IRect> window = screen.engine().textInputRect();
  ASSERT_TRUE(window) << "the IME's window follows the caret";
  // The engine's input rectangle is in device pixels, so the caret position is scaled by the
  // ratio; the check allows 2 pixels either way.
  const Offset caret = caretAt(2) * GetParam();
  EXPECT_NEAR(window->left, caret.x, 2);
  screen.engine().sendComposition("\u304B", 3);
  screen.engine().sendCharacters("\u304B");
  screen.pump();
  EXPECT_EQ(text.text(), "a\u304B");
  EXPECT_FALSE(text.composing());
  EXPECT_EQ(changes.back(), "a\u304B");
  screen.engine().sendComposition("x", 1);
  screen.engine().sendComposition("", 0);  // cancelled
  screen.pump();
  EXPECT_EQ(text.text(), "a\u304B");
  focus.unfocus();  // the field loses the focus: no more text input there
  screen.pump();
  EXPECT_FALSE(screen.engine().textInputRect());
  type(screen, "lost");
  EXPECT_EQ(text.text(), "a\u304B");
}

TEST_P(TextFieldTest, MultiLineFieldsBreakLinesAndGrow) {
  show({.multiline = true, .minLines = 2});
  const double empty = screen.rectOf(Finder::key("field")).height();
  screen.tap(Finder::key("field"));
  type(screen, "one");
  press(screen, keys::enter);
  type(screen, "two");
  // minLines 2 keeps the box at its two-line height until a third line appears.
  EXPECT_EQ(screen.rectOf(Finder::key("field")).height(), empty) << "two lines fit";
  press(screen, keys::enter);
  type(screen, "three");
  press(screen, keys::enter);
  EXPECT_EQ(text.text(), "one\ntwo\nthree\n");
  EXPECT_TRUE(submitted.empty());
  const double grown = screen.rectOf(Finder::key("field")).height();
  // The trailing line feed makes four lines, about twice the two-line height.
  EXPECT_NEAR(grown, empty * 2, 2) << "four lines";
  press(screen, keys::up);
  press(screen, keys::up);
  // From the empty last line, two ups reach column 0 of "two", offset 4.
  EXPECT_EQ(text.selection(), TextSelection::caret(4));
  press(screen, keys::pageDown);
  // Page down from there reaches the end of the text.
  EXPECT_EQ(text.selection(), TextSelection::caret(text.text().size()));
}

TEST_P(TextFieldTest, ObscuredTextCannotBeCopied) {
  show({.obscured = true});
  screen.tap(Finder::key("field"));
  type(screen, "secret");
  press(screen, keys::letter('a'), kControl);
  press(screen, keys::letter('c'), kControl);
  // Copying from an obscured field leaves the engine clipboard empty.
  EXPECT_FALSE(screen.engine().clipboardText());
  EXPECT_EQ(text.text(), "secret");
}

INSTANTIATE_TEST_SUITE_P(Ratios, TextFieldTest, ::testing::Values(1.0, 1.5));

}  // namespace
}  // namespace jw::ui
