/*
 * Tests the editor's key handling, clipboard, composition, undo, length limit and pointer
 * selection by driving a TextEditor over a real TextController. Each Field owns a controller, an
 * in-memory clipboard and a fixed-width layout, and sends key-down events through
 * editing_keys::actionFor into TextEditor::perform. States are written and checked in a marked
 * notation: parse turns a string with '|' for the cursor and '^' for the anchor into an
 * EditingState, and show turns one back, so most checks compare two marked strings. The layout
 * reads the controller's text on every query, so it always matches the latest edit.
 */
#include "platform/toolkit/widgets/editing/text_editor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/toolkit/widgets/editing/editing_keys.h"
#include "platform/toolkit/widgets/editing/utf8_offsets.h"

namespace jw::ui {
namespace {

// "ab^cd|": the text "abcd" with the anchor at 2 and the cursor at 4; "|" alone is the caret.
EditingState parse(std::string marked) {
  // Every marked string needs a '|'; it is removed first, so the '^' search below runs on the text
  // without it.
  const std::size_t cursor = marked.find('|');
  marked.erase(cursor, 1);
  std::size_t anchor = marked.find('^');
  if (anchor == std::string::npos) {
    anchor = cursor;
  } else {
    marked.erase(anchor, 1);
  }
  // If the '^' stood before the '|', erasing it shifted the cursor down by one: "ab^cd|" gives '|'
  // at 5, '^' at 2, text "abcd" and the selection {2, 4}. A '^' after the '|' leaves the cursor
  // where it was.
  const std::size_t c = cursor > anchor && anchor != cursor ? cursor - 1 : cursor;
  return {marked, {anchor, c}, std::nullopt};
}

// The inverse of parse: the mark at the higher offset goes in first, so the lower offset still
// points at the same place; {2, 4} on "abcd" gives "abcd|" and then "ab^cd|".
std::string show(const EditingState& state) {
  std::string out = state.text;
  const TextSelection s = state.selection;
  if (s.collapsed()) {
    return out.insert(s.cursor, "|");
  }
  if (s.anchor > s.cursor) {
    out.insert(s.anchor, "^");
    return out.insert(s.cursor, "|");
  }
  out.insert(s.cursor, "|");
  return out.insert(s.anchor, "^");
}

// Every code point 10 wide, lines only at line feeds, two lines to a page.
class MonospaceLayout final : public EditingLayout {
 public:
  // Holds the controller by reference and caches nothing, so every query sees the text as it is at
  // that moment.
  explicit MonospaceLayout(const TextController& controller) : controller_(controller) {}

  std::size_t lineCount() const override { return starts().size(); }
  std::size_t lineOf(std::size_t offset) const override {
    const std::vector<std::size_t> s = starts();
    std::size_t line = 0;
    // Picks the last line whose start is at or before offset, so an offset just after a line feed
    // belongs to the next line.
    while (line + 1 < s.size() && s[line + 1] <= offset) {
      ++line;
    }
    return line;
  }
  TextRange caretRange(std::size_t line) const override {
    const std::string& text = controller_.text();
    const std::size_t start = starts()[line];
    // A line's caret range stops before its line feed, or at the end of the text on the last line.
    const std::size_t feed = text.find('\n', start);
    return {start, feed == std::string::npos ? text.size() : feed};
  }
  double caretX(std::size_t offset) const override {
    const std::size_t start = caretRange(lineOf(offset)).start;
    return 10.0 *
           utf8::codePointCount(std::string_view(controller_.text()).substr(start, offset - start));
  }
  std::size_t offsetAt(std::size_t line, double x) const override {
    const TextRange range = caretRange(line);
    std::size_t offset = range.start;
    // Steps one code point while x reaches at least halfway into the next 10-wide cell, so x
    // rounds to the nearest caret: x = 24 stops after two code points (caret at 20), x = 25 goes
    // on to three.
    for (double left = 0; offset < range.end && left + 5 <= x; left += 10) {
      offset = utf8::nextCodePoint(controller_.text(), offset);
    }
    return offset;
  }
  std::size_t linesPerPage() const override { return 2; }

 private:
  std::vector<std::size_t> starts() const {
    // Line starts are offset 0 plus the offset after each line feed, so "ab\ncd" gives {0, 3};
    // lineCount is the size of this list.
    std::vector<std::size_t> s{0};
    const std::string& text = controller_.text();
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') {
        s.push_back(i + 1);
      }
    }
    return s;
  }
  const TextController& controller_;
};

class MemoryClipboard final : public Clipboard {
 public:
  std::optional<std::string> text() override { return content; }
  void setText(std::string_view text) override { content = std::string(text); }
  // An empty optional stands for an empty clipboard; tests set and read it directly.
  std::optional<std::string> content;
};

struct Field {
  // The default options make a multi-line field, and passing {} gives a single-line one. The
  // editor is built from the parameter, and the controller and clipboard it is handed are
  // declared, and so constructed, before it.
  explicit Field(std::string marked, EditorOptions options = {.multiline = true})
      : options_(options), editor(controller, clipboard, options) {
    controller.setState(parse(std::move(marked)));
    // The layout is set before any key is pressed, since the line keys ask it for lines and caret
    // positions.
    editor.setLayout(&layout);
    // What the screen set is not an edit of the user's.
    editor.setController(controller);
  }
  bool press(std::uint32_t key, std::uint32_t mods = 0) {
    // Only key-down events are sent, and the multi-line flag decides whether the line keys and
    // Enter map to line actions. A key with no action, or one the editor declines, gives false.
    const std::optional<EditAction> action = editing_keys::actionFor(
        KeyEvent{.action = KeyAction::down, .key = key, .modifiers = mods}, options().multiline);
    return action && editor.perform(*action);
  }
  const EditorOptions& options() const { return options_; }
  std::string shown() const { return show(controller.state()); }

  TextController controller;
  MemoryClipboard clipboard;
  MonospaceLayout layout{controller};
  // A copy kept for press; the editor received its own options at construction.
  EditorOptions options_;
  TextEditor editor;
};

constexpr std::uint32_t S = kShift;
constexpr std::uint32_t C = kControl;
constexpr std::uint32_t CS = kControl | kShift;

TEST(TextEditor, KeyTableOnAMultiLineText) {
  // Each row gives a start state and an expected state in the marked notation, and the key with
  // its modifiers. Every row expects the press to be handled, even backspace at the start and
  // delete at the end, where nothing changes. In the flag rows backspace removes only the accented
  // letter before the caret, while delete and right treat the flag's two regional indicators as
  // one unit; a carriage return with its line feed is deleted together.
  const struct {
    const char* start;
    std::uint32_t key;
    std::uint32_t mods;
    const char* expected;
  } cases[] = {
      {"one two\nthr|ee\nfive", keys::left, 0, "one two\nth|ree\nfive"},
      {"one two\nthr|ee\nfive", keys::left, S, "one two\nth|r^ee\nfive"},
      {"one two\nthr|ee\nfive", keys::left, C, "one two\n|three\nfive"},
      {"one two\nthr|ee\nfive", keys::left, CS, "one two\n|thr^ee\nfive"},
      {"one two\nthr|ee\nfive", keys::right, 0, "one two\nthre|e\nfive"},
      {"one two\nthr|ee\nfive", keys::right, S, "one two\nthr^e|e\nfive"},
      {"one| two", keys::right, C, "one |two"},
      {"one two|\nthree", keys::right, C, "one two\n|three"},
      {"o|ne two", keys::right, CS, "o^ne |two"},
      {"one two\nthr|ee\nfive", keys::home, 0, "one two\n|three\nfive"},
      {"one two\nthr|ee\nfive", keys::home, S, "one two\n|thr^ee\nfive"},
      {"one two\nthr|ee\nfive", keys::home, C, "|one two\nthree\nfive"},
      {"one two\nthr|ee\nfive", keys::home, CS, "|one two\nthr^ee\nfive"},
      {"one two\nthr|ee\nfive", keys::end, 0, "one two\nthree|\nfive"},
      {"one two\nthr|ee\nfive", keys::end, S, "one two\nthr^ee|\nfive"},
      {"one two\nthr|ee\nfive", keys::end, C, "one two\nthree\nfive|"},
      {"one two\nthr|ee\nfive", keys::end, CS, "one two\nthr^ee\nfive|"},
      {"one two\nthr|ee\nfive", keys::up, 0, "one| two\nthree\nfive"},
      {"one two\nthr|ee\nfive", keys::up, S, "one| two\nthr^ee\nfive"},
      {"one two\nthr|ee\nfive", keys::down, 0, "one two\nthree\nfiv|e"},
      {"one two\nthr|ee\nfive", keys::down, S, "one two\nthr^ee\nfiv|e"},
      {"on|e two\nthree", keys::up, 0, "|one two\nthree"},
      {"one two\nth|ree", keys::down, 0, "one two\nthree|"},
      {"on|e two\nthree\nfive", keys::pageDown, 0, "one two\nthree\nfi|ve"},
      {"on|e two\nthree\nfive", keys::pageDown, S, "on^e two\nthree\nfi|ve"},
      {"one two\nthree\nfi|ve", keys::pageUp, 0, "on|e two\nthree\nfive"},
      {"ab\nx^yz|", keys::up, 0, "a|b\nxyz"},    // a selection moves up from its start
      {"o^ne| two", keys::left, 0, "o|ne two"},  // and collapses to its start
      {"o|ne^ two", keys::right, 0, "one| two"},
      {"three \u00E9|\U0001F1E9\U0001F1EA four", keys::backspace, 0,
       "three |\U0001F1E9\U0001F1EA four"},
      {"three \u00E9|\U0001F1E9\U0001F1EA four", keys::backspace, S,
       "three |\U0001F1E9\U0001F1EA four"},
      {"three \u00E9|\U0001F1E9\U0001F1EA four", keys::del, 0, "three \u00E9| four"},
      {"three \u00E9|\U0001F1E9\U0001F1EA four", keys::right, 0,
       "three \u00E9\U0001F1E9\U0001F1EA| four"},
      {"a\r\n|b", keys::backspace, 0, "a|b"},
      {"one two|", keys::backspace, C, "one |"},
      {"one| two three", keys::del, C, "one|two three"},
      {"o^ne|", keys::backspace, 0, "o|"},
      {"o^ne|", keys::del, 0, "o|"},
      {"|ab", keys::backspace, 0, "|ab"},
      {"ab|", keys::del, 0, "ab|"},
      {"one t|wo", keys::letter('a'), C, "^one two|"},
      {"one|", keys::enter, 0, "one\n|"},
      {"one|", keys::enter, S, "one\n|"},
  };
  for (const auto& c : cases) {
    // A fresh Field per row keeps the rows independent; the messages name the row's start, key and
    // modifiers.
    Field field(c.start);
    EXPECT_TRUE(field.press(c.key, c.mods)) << c.start << " key " << c.key << " mods " << c.mods;
    EXPECT_EQ(field.shown(), c.expected) << c.start << " key " << c.key << " mods " << c.mods;
  }
}

TEST(TextEditor, SingleLineFieldsLeaveLineKeysAndEnterToOthers) {
  // {} gives a single-line field.
  Field field("ab|c", {});
  for (const std::uint32_t key : {keys::up, keys::down, keys::pageUp, keys::pageDown}) {
    EXPECT_FALSE(editing_keys::actionFor(
        KeyEvent{.action = KeyAction::down, .key = key, .modifiers = 0}, false))
        << key;
  }
  // Enter maps to a submit action there, but the editor does not perform it, so press reports
  // false and the key is left for others.
  EXPECT_EQ(editing_keys::actionFor(
                KeyEvent{.action = KeyAction::down, .key = keys::enter, .modifiers = 0}, false),
            EditAction{EditAction::Kind::submit});
  EXPECT_FALSE(field.press(keys::enter));
  EXPECT_TRUE(field.press(keys::home));
  EXPECT_EQ(field.shown(), "|abc");
  EXPECT_TRUE(field.press(keys::end, S));
  EXPECT_EQ(field.shown(), "^abc|");
  // Not editing keys: Tab, Escape, Control+N, key releases.
  EXPECT_FALSE(editing_keys::actionFor(
      KeyEvent{.action = KeyAction::down, .key = keys::tab, .modifiers = 0}, true));
  EXPECT_FALSE(editing_keys::actionFor(
      KeyEvent{.action = KeyAction::down, .key = keys::escape, .modifiers = 0}, true));
  EXPECT_FALSE(editing_keys::actionFor(
      KeyEvent{.action = KeyAction::down, .key = keys::letter('n'), .modifiers = C}, true));
  EXPECT_FALSE(editing_keys::actionFor(
      KeyEvent{.action = KeyAction::up, .key = keys::left, .modifiers = 0}, true));
  // Auto-repeated key-downs map to actions like presses, so holding backspace keeps deleting.
  EXPECT_TRUE(editing_keys::actionFor(
      KeyEvent{.action = KeyAction::repeat, .key = keys::backspace, .modifiers = 0}, true));
  // Shift alone still types a character; Control does not.
  EXPECT_TRUE(editing_keys::typesCharacter(
      KeyEvent{.action = KeyAction::down, .key = keys::letter('n'), .modifiers = S}));
  EXPECT_FALSE(editing_keys::typesCharacter(
      KeyEvent{.action = KeyAction::down, .key = keys::letter('n'), .modifiers = C}));
}

TEST(TextEditor, UpAndDownKeepTheirColumnAcrossShortLines) {
  // The caret starts at column 6 of the first line.
  Field field("abcdef|\nab\nabcdefgh");
  field.press(keys::down);
  // The short line clamps the caret to its end, but the aim at x = 60 is kept for the next line.
  EXPECT_EQ(field.shown(), "abcdef\nab|\nabcdefgh");
  field.press(keys::down);
  EXPECT_EQ(field.shown(), "abcdef\nab\nabcdef|gh");
  field.press(keys::left);  // aims anew
  field.press(keys::up);
  EXPECT_EQ(field.shown(), "abcdef\nab|\nabcdefgh");
  field.press(keys::up);
  EXPECT_EQ(field.shown(), "abcde|f\nab\nabcdefgh");
}

TEST(TextEditor, ClipboardRoundTrip) {
  Field field("one ^two| three");
  // The cut leaves the two spaces that stood around "two", and the Control+Shift+Right below
  // selects them along with "one".
  field.press(keys::letter('x'), C);
  EXPECT_EQ(field.shown(), "one | three");
  EXPECT_EQ(field.clipboard.content, "two");
  field.press(keys::home);
  field.press(keys::letter('v'), C);
  EXPECT_EQ(field.shown(), "two|one  three");
  field.press(keys::right, CS);
  field.press(keys::letter('c'), C);
  EXPECT_EQ(field.clipboard.content, "one  ");
  EXPECT_EQ(field.controller.text(), "twoone  three");
  field.press(keys::insert, S);  // pastes over the selection
  EXPECT_EQ(field.shown(), "twoone  |three");

  // CR LF and a lone CR both become line feeds, and the control character is dropped.
  field.clipboard.content = "a\r\nb\rc\nd\x01";
  field.press(keys::letter('v'), C);
  EXPECT_EQ(field.controller.text(), "twoone  a\nb\nc\ndthree");

  Field single("x|", {});
  single.clipboard.content = "a\r\nb\tc";
  single.press(keys::letter('v'), C);
  // In a single-line field the CR LF pair becomes one space, while the tab is kept in pasted text.
  EXPECT_EQ(single.shown(), "xa b\tc|");

  Field password("^secret|", {.obscured = true});
  password.clipboard.content = "kept";
  // An obscured field neither copies nor cuts: the clipboard and the text stay as they were.
  password.press(keys::letter('c'), C);
  password.press(keys::letter('x'), C);
  EXPECT_EQ(password.clipboard.content, "kept");
  EXPECT_EQ(password.shown(), "^secret|");
  password.press(keys::letter('v'), C);
  // Pasting still works there and replaces the whole selection.
  EXPECT_EQ(password.shown(), "kept|");
  password.press(keys::left, C);
  EXPECT_EQ(password.shown(), "|kept");  // no words inside a password
}

TEST(TextEditor, ImeComposeCommitAndCancel) {
  Field field("a|b");
  std::vector<std::string> seen;
  field.controller.addListener([&] {
    const auto& c = field.controller.composing();
    seen.push_back(show(field.controller.state()) +
                   (c ? " [" + std::to_string(c->start) + "," + std::to_string(c->end) + ")" : ""));
  });
  field.editor.compose("k", 1);
  field.editor.compose("\u304B", 3);  // か
  field.editor.insertText("\u304B");  // committed
  // One listener call per compose or commit; after the commit there is no composing range.
  EXPECT_EQ(seen, (std::vector<std::string>{"ak|b [1,2)", "a\u304B|b [1,4)", "a\u304B|b"}));

  // Cancelling gives back the selection the composition replaced.
  field.controller.setState(parse("^ab|"));
  field.editor.compose("x", 1);
  EXPECT_EQ(field.shown(), "x|");
  field.editor.compose("", 0);
  EXPECT_EQ(field.shown(), "^ab|");
  EXPECT_FALSE(field.controller.composing());

  // A key while composing keeps what was composed and then acts.
  field.editor.compose("yz", 1);
  // The expected "y|z" is one step left of the end of "yz", where the commit leaves the caret.
  field.press(keys::left);
  EXPECT_EQ(field.shown(), "y|z");
  EXPECT_FALSE(field.controller.composing());
  field.press(keys::letter('z'), C);
  EXPECT_EQ(field.shown(), "^ab|");  // the commit is one undo step
}

TEST(TextEditor, UndoGroupsTypingRuns) {
  Field field("|");
  // The three inserts form one typing run, and so one undo step.
  field.editor.insertText("h");
  field.editor.insertText("i");
  field.editor.insertText(" you");
  field.press(keys::left);  // a move ends the run
  field.editor.insertText("!");
  field.press(keys::end);
  field.press(keys::backspace);
  field.press(keys::backspace);
  field.press(keys::enter);
  field.editor.insertText("x");
  EXPECT_EQ(field.shown(), "hi yo\nx|");

  // Undo steps, newest first: the inserted "x", the Enter, both backspaces as one step, the "!",
  // then the typing run; with nothing left, undo changes nothing.
  const char* undone[] = {"hi yo\n|", "hi yo|", "hi yo!u|", "hi yo|u", "|", "|"};
  for (const char* expected : undone) {
    field.press(keys::letter('z'), C);
    EXPECT_EQ(field.shown(), expected);
  }
  // Control+Y and Control+Shift+Z both redo: first the typing run, then the "!".
  field.press(keys::letter('y'), C);
  field.press(keys::letter('z'), CS);
  EXPECT_EQ(field.shown(), "hi yo!|u");
  field.editor.insertText("?");  // a new edit drops what could be redone
  field.press(keys::letter('y'), C);
  EXPECT_EQ(field.shown(), "hi yo!?|u");
}

TEST(TextEditor, ChangesFromOutsideClearTheUndoSteps) {
  Field field("|");
  // Typing first makes an undo step for the outside change to drop.
  field.editor.insertText("typed");
  field.controller.setText("set by the screen");
  field.press(keys::letter('z'), C);
  // The undo does nothing, and the caret stays at the end where setText put it.
  EXPECT_EQ(field.shown(), "set by the screen|");
}

TEST(TextEditor, MaximumLengthCountsUserPerceivedCharacters) {
  Field field("|", {.maxLength = 3});
  field.editor.insertText("a\U0001F1E9\U0001F1EA");  // a letter and a flag: two
  field.editor.insertText("e\u0301xyz");             // one more fits: e with its accent
  EXPECT_EQ(field.shown(), "a\U0001F1E9\U0001F1EAe\u0301|");
  // The field already holds three characters, so the "q" is not added.
  field.editor.insertText("q");
  EXPECT_EQ(field.controller.text(), "a\U0001F1E9\U0001F1EAe\u0301");
  // Shift+Left selects the accented e as one unit.
  field.press(keys::left, S);
  field.clipboard.content = "pq";
  field.press(keys::letter('v'), C);  // the selection makes room for one
  // Only "p" fits in the room the selection frees; "q" is dropped.
  EXPECT_EQ(field.shown(), "a\U0001F1E9\U0001F1EAp|");
}

TEST(TextEditor, TypedTextDropsControlsAndSingleLineBreaks) {
  Field single("|", {});
  // A single-line field drops the tab, the line break, Escape and Delete, keeping only the
  // letters.
  single.editor.insertText(
      "a\tb\r\n\x1b\x7f"
      "c");
  EXPECT_EQ(single.shown(), "abc|");
}

TEST(TextEditor, PointerSelection) {
  Field field("|one two, three");
  // Offsets are in bytes; 5 falls inside "two", whose word [4, 7) is selected.
  field.editor.selectWordAt(5);
  EXPECT_EQ(field.shown(), "one ^two|, three");
  // Extending keeps the anchor at 4 and moves the cursor to 13.
  field.editor.extendSelection(13);
  EXPECT_EQ(field.shown(), "one ^two, thre|e");
  field.editor.placeCaret(2);
  EXPECT_EQ(field.shown(), "on|e two, three");
  Field password("|a b", {.obscured = true});
  // In an obscured field a word selection takes the whole text.
  password.editor.selectWordAt(0);
  EXPECT_EQ(password.shown(), "^a b|");
}

}  // namespace
}  // namespace jw::ui
