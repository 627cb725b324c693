/*
 * Turns keys, typed text, IME composition and pointer presses into new editing states for a
 * TextController, and records undoable steps in an EditHistory. Each editing entry point first
 * calls adoptOutsideChanges, which compares the controller's version with the last one this editor
 * wrote; a mismatch means someone else changed the state, so the undo steps and the remembered
 * column are dropped. Every write goes through apply, which records the resulting version so the
 * editor's own changes are never taken for outside ones. An open IME composition keeps its start,
 * the text it replaced and the selection before it in composition_, so committing turns the whole
 * composition into one undo step and cancelling restores what it covered.
 */
#include "platform/toolkit/widgets/editing/text_editor.h"

#include <algorithm>
#include <utility>

#include "platform/toolkit/widgets/editing/text_boundaries.h"
#include "platform/toolkit/widgets/editing/utf8_offsets.h"

namespace jw::ui {
namespace {

// Typed text keeps no control character: Enter, Tab and Backspace arrive as keys as well.
std::string typed(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Drops C0 controls (below 0x20) and 0x7F; bytes 0x80 and above pass, so multi-byte UTF-8
    // sequences survive whole.
    if (byte >= 0x20 && byte != 0x7F) {
      out.push_back(c);
    }
  }
  return out;
}

// Pasted text keeps tabs; its line breaks become "\n", or blanks in a single-line field.
std::string pasted(std::string_view text, bool multiline) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\r' || byte == '\n') {
      // A CR LF pair collapses to one break: "a\r\nb" becomes "a\nb" in a multiline field and "a
      // b" in a single-line one; a lone CR counts as a break too.
      if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        ++i;
      }
      out.push_back(multiline ? '\n' : ' ');
    } else if (byte >= 0x20 || byte == '\t') {
      // Other control characters are dropped; tab and every byte from 0x20 up are kept.
      out.push_back(text[i]);
    }
  }
  return out;
}

// The span between the newlines around offset, newlines excluded. For "ab\ncd" at offset 4, rfind
// from 3 finds 2 and find finds none, giving [3, 5); at offset 2, on the newline itself, the
// result is [0, 2), the line before it.
TextRange logicalLine(std::string_view text, std::size_t offset) {
  // Offset 0 has nothing before it, and offset - 1 would wrap around.
  const std::size_t start = offset == 0 ? std::string_view::npos : text.rfind('\n', offset - 1);
  const std::size_t end = text.find('\n', offset);
  return {start == std::string_view::npos ? 0 : start + 1,
          end == std::string_view::npos ? text.size() : end};
}

}  // namespace

// knownVersion_ starts at the controller's current version, so the text it already holds does not
// count as an outside change.
TextEditor::TextEditor(TextController& controller, Clipboard& clipboard, EditorOptions options)
    : controller_(&controller),
      clipboard_(clipboard),
      options_(options),
      knownVersion_(controller.version()) {}

// A new controller starts with no undo steps, no composition and no remembered column, since those
// all refer to the old controller's text.
void TextEditor::setController(TextController& controller) {
  controller_ = &controller;
  knownVersion_ = controller.version();
  history_.clear();
  composition_.reset();
  preferredX_.reset();
}

void TextEditor::adoptOutsideChanges() {
  if (controller_->version() != knownVersion_) {
    knownVersion_ = controller_->version();
    history_.clear();
    preferredX_.reset();
    // A composition record survives an outside change only while the controller still reports a
    // composing range; without that range, compose and insertText would have nothing to replace.
    if (!controller_->composing()) {
      composition_.reset();
    }
  }
}

// Reading the version right after the write is what lets adoptOutsideChanges tell this editor's
// changes from others'; when setState finds the state unchanged, neither version moves.
void TextEditor::apply(EditingState state) {
  controller_->setState(std::move(state));
  knownVersion_ = controller_->version();
}

std::string TextEditor::selectedText() const {
  const TextRange range = controller_->selection().range();
  return controller_->text().substr(range.start, range.length());
}

// Counts the clusters left once the replaced range is removed and keeps as many leading clusters
// of inserted as still fit. Example: maxLength 5 and "hello" with "ll" selected leaves "heo", 3
// clusters, so pasting "xyz" keeps "xy".
std::string TextEditor::limited(std::string inserted, TextRange replaced) const {
  if (!options_.maxLength) {
    return inserted;
  }
  std::string rest = controller_->text();
  rest.erase(replaced.start, replaced.length());
  const std::size_t held = text_boundaries::graphemeCount(rest);
  // Room is 0 when the rest already holds maxLength clusters or more; nothing is inserted then,
  // but the replaced range is still removed.
  const std::size_t room = held < *options_.maxLength ? *options_.maxLength - held : 0;
  inserted.resize(text_boundaries::graphemePrefix(inserted, room));
  return inserted;
}

// Applies one splice as an undoable edit: the caret lands right after the inserted text and any
// composing range is cleared. A splice that neither removes nor inserts records nothing and leaves
// the state as it is.
void TextEditor::replace(TextRange range, std::string inserted, EditHistory::Kind kind) {
  const EditingState& now = controller_->state();
  TextEdit edit{range.start, now.text.substr(range.start, range.length()), std::move(inserted),
                now.selection, TextSelection::caret(range.start)};
  if (edit.removed.empty() && edit.inserted.empty()) {
    return;
  }
  // Set only once inserted has been moved into the edit, since the moved-from argument no longer
  // holds its size.
  edit.selectionAfter = TextSelection::caret(range.start + edit.inserted.size());
  std::string text = now.text;
  text.replace(range.start, range.length(), edit.inserted);
  apply({std::move(text), edit.selectionAfter, std::nullopt});
  history_.record(std::move(edit), kind);
}

// Commits whatever the IME is showing as if it were typed, so keys and pointer actions never act
// on top of an open composition; without a composing range only the stale record is dropped.
void TextEditor::commitComposition() {
  const std::optional<TextRange> composing = controller_->composing();
  if (!composing) {
    composition_.reset();
    return;
  }
  const std::string text = controller_->text().substr(composing->start, composing->length());
  insertText(text);
}

bool TextEditor::perform(EditAction action) {
  using K = EditAction::Kind;
  adoptOutsideChanges();
  // Submit returns before the composition is committed; the field answers submit itself.
  if (action.kind == K::submit) {
    return false;
  }
  commitComposition();
  // Only vertical moves keep the remembered column, so repeated up and down keep aiming at the
  // same x; any other action forgets it.
  const bool byLine = action.movement == Movement::lineUp ||
                      action.movement == Movement::lineDown ||
                      action.movement == Movement::pageUp || action.movement == Movement::pageDown;
  if (!((action.kind == K::move || action.kind == K::extend) && byLine)) {
    preferredX_.reset();
  }
  const EditingState& now = controller_->state();
  switch (action.kind) {
    case K::move:
    case K::extend:
      move(action.movement, action.kind == K::extend);
      break;
    case K::erase:
      erase(action.movement);
      break;
    case K::selectAll:
      history_.endRun();
      apply({now.text, {0, now.text.size()}, std::nullopt});
      break;
    case K::copy:
    case K::cut:
      // Obscured text never reaches the clipboard, and an empty selection leaves the clipboard
      // untouched; cut then removes the selection as one undo step.
      if (!options_.obscured && !now.selection.collapsed()) {
        clipboard_.setText(selectedText());
        if (action.kind == K::cut) {
          replace(now.selection.range(), {}, EditHistory::Kind::other);
        }
      }
      break;
    case K::paste:
      if (const std::optional<std::string> text = clipboard_.text()) {
        const TextRange range = now.selection.range();
        // Line breaks are normalized before the length limit is applied, so the limit counts
        // exactly what gets inserted.
        replace(range, limited(pasted(*text, options_.multiline), range), EditHistory::Kind::other);
      }
      break;
    case K::undo:
    case K::redo:
      undoOrRedo(action.kind == K::undo);
      break;
    case K::insertLineBreak:
      // In a single-line field the break is ignored, yet perform still returns true.
      if (options_.multiline) {
        const TextRange range = now.selection.range();
        replace(range, limited("\n", range), EditHistory::Kind::typing);
        history_.endRun();
      }
      break;
    case K::submit:
      break;
  }
  return true;
}

void TextEditor::insertText(std::string_view text) {
  adoptOutsideChanges();
  preferredX_.reset();
  const EditingState& now = controller_->state();
  std::string inserted = typed(text);
  // With an open composition, the committed text replaces the composing range, and the undo step
  // is built from the state recorded when composing began, so undo goes back to the text before
  // the first compose rather than to the last preview.
  if (now.composing && composition_) {
    const Composition base = *composition_;
    composition_.reset();
    const TextRange range = *now.composing;
    inserted = limited(std::move(inserted), range);
    std::string result = now.text;
    result.replace(range.start, range.length(), inserted);
    const TextSelection after = TextSelection::caret(range.start + inserted.size());
    apply({std::move(result), after, std::nullopt});
    // Committing empty text over a composition that replaced nothing leaves nothing to undo.
    if (!base.replaced.empty() || !inserted.empty()) {
      history_.record({base.at, base.replaced, std::move(inserted), base.selectionBefore, after},
                      EditHistory::Kind::typing);
    }
    return;
  }
  // Without a composition, typed text replaces the selection; text that the filter or the limit
  // empties changes nothing.
  const TextRange range = now.selection.range();
  inserted = limited(std::move(inserted), range);
  if (!inserted.empty()) {
    replace(range, std::move(inserted), EditHistory::Kind::typing);
  }
}

void TextEditor::compose(std::string_view text, std::size_t cursor) {
  adoptOutsideChanges();
  preferredX_.reset();
  const EditingState& now = controller_->state();
  // An empty text cancels: the composed text gives way to what it replaced and the selection
  // returns to where it was, and nothing enters history.
  if (text.empty()) {
    if (now.composing && composition_) {
      std::string result = now.text;
      result.replace(now.composing->start, now.composing->length(), composition_->replaced);
      const TextSelection before = composition_->selectionBefore;
      composition_.reset();
      apply({std::move(result), before, std::nullopt});
    }
    return;
  }
  TextRange range;
  // The first compose snapshots the selection it will replace; later ones replace the current
  // composing range.
  if (now.composing && composition_) {
    range = *now.composing;
  } else {
    range = now.selection.range();
    composition_ =
        Composition{range.start, now.text.substr(range.start, range.length()), now.selection};
    history_.endRun();
  }
  const std::string composing = typed(text);
  std::string result = now.text;
  result.replace(range.start, range.length(), composing);
  // The IME's cursor is clamped to the composing text's size and passed through
  // utf8::floorToCodePoint, then taken relative to the range start. Example: a range starting at
  // 10 with cursor 99 on "ab" clamps to 2, giving caret 12.
  const std::size_t caret =
      range.start + utf8::floorToCodePoint(composing, std::min(cursor, composing.size()));
  apply({std::move(result), TextSelection::caret(caret),
         TextRange{range.start, range.start + composing.size()}});
}

void TextEditor::placeCaret(std::size_t offset) {
  adoptOutsideChanges();
  commitComposition();
  history_.endRun();
  preferredX_.reset();
  apply({controller_->text(), TextSelection::caret(offset), std::nullopt});
}

void TextEditor::extendSelection(std::size_t offset) {
  adoptOutsideChanges();
  commitComposition();
  history_.endRun();
  preferredX_.reset();
  // The anchor stays where the press put it; only the moving end follows the pointer.
  apply({controller_->text(), {controller_->selection().anchor, offset}, std::nullopt});
}

void TextEditor::selectWordAt(std::size_t offset) {
  adoptOutsideChanges();
  commitComposition();
  history_.endRun();
  preferredX_.reset();
  const std::string& text = controller_->text();
  // Obscured text shows no words, so a double press takes all of it.
  const TextRange word =
      options_.obscured ? TextRange{0, text.size()} : text_boundaries::wordAt(text, offset);
  apply({text, {word.start, word.end}, std::nullopt});
}

void TextEditor::move(Movement movement, bool extend) {
  history_.endRun();
  const EditingState& now = controller_->state();
  const TextSelection selection = now.selection;
  TextSelection next;
  if (extend) {
    next = {selection.anchor, destination(movement, selection.cursor)};
  } else if (!selection.collapsed() && movement == Movement::previousCharacter) {
    next = TextSelection::caret(selection.start());
  } else if (!selection.collapsed() && movement == Movement::nextCharacter) {
    next = TextSelection::caret(selection.end());
  } else {
    // Up and page up start from the selection's start, down and page down from its end, and every
    // other move from the cursor.
    const bool up = movement == Movement::lineUp || movement == Movement::pageUp;
    const bool down = movement == Movement::lineDown || movement == Movement::pageDown;
    const std::size_t from = up ? selection.start() : down ? selection.end() : selection.cursor;
    next = TextSelection::caret(destination(movement, from));
  }
  apply({now.text, next, std::nullopt});
}

void TextEditor::erase(Movement movement) {
  const TextSelection selection = controller_->selection();
  // A selection is removed whole, whatever the movement.
  if (!selection.collapsed()) {
    history_.endRun();
    replace(selection.range(), {}, EditHistory::Kind::other);
    return;
  }
  const std::size_t to = destination(movement, selection.cursor);
  // Ordering the two ends lets backward and forward erase share one range: Backspace at 5 after a
  // 2-byte cluster erases [3, 5).
  const TextRange range{std::min(to, selection.cursor), std::max(to, selection.cursor)};
  EditHistory::Kind kind = EditHistory::Kind::other;
  // Single-character erases get their own kinds; every other erase ends the history's current run
  // first.
  if (movement == Movement::previousCharacter) {
    kind = EditHistory::Kind::deletingBackward;
  } else if (movement == Movement::nextCharacter) {
    kind = EditHistory::Kind::deletingForward;
  } else {
    history_.endRun();
  }
  replace(range, {}, kind);
}

void TextEditor::undoOrRedo(bool undo) {
  const std::optional<TextEdit> step = undo ? history_.undo() : history_.redo();
  if (!step) {
    return;
  }
  std::string text = controller_->text();
  if (undo) {
    // Undo puts the removed text back where the inserted text sits, and redo does the reverse. The
    // offsets come from the text each edit saw, which holds because any outside change clears the
    // history first.
    text.replace(step->at, step->inserted.size(), step->removed);
  } else {
    text.replace(step->at, step->removed.size(), step->inserted);
  }
  apply({std::move(text), undo ? step->selectionBefore : step->selectionAfter, std::nullopt});
}

std::size_t TextEditor::destination(Movement movement, std::size_t from) {
  const std::string& text = controller_->text();
  switch (movement) {
    case Movement::previousCharacter:
      return text_boundaries::previousGrapheme(text, from);
    case Movement::nextCharacter:
      return text_boundaries::nextGrapheme(text, from);
    case Movement::previousWord:
      // Obscured text has no words, so a move by word goes to the end of the text.
      return options_.obscured ? 0 : text_boundaries::previousWordStart(text, from);
    case Movement::nextWord:
      return options_.obscured ? text.size() : text_boundaries::nextWordStart(text, from);
    case Movement::lineStart:
    case Movement::lineEnd: {
      // A single-line field's line is the whole text.
      if (!options_.multiline) {
        return movement == Movement::lineStart ? 0 : text.size();
      }
      // With a layout, the layout's caret range for the line holding from; without one, the
      // newline-delimited line.
      const TextRange line =
          layout_ != nullptr ? layout_->caretRange(layout_->lineOf(from)) : logicalLine(text, from);
      return movement == Movement::lineStart ? line.start : line.end;
    }
    case Movement::textStart:
      return 0;
    case Movement::textEnd:
      return text.size();
    case Movement::lineUp:
    case Movement::lineDown:
      return lineMove(from, 1, movement == Movement::lineUp);
    case Movement::pageUp:
    case Movement::pageDown: {
      // At least one line per page, even when the layout reports 0.
      const std::size_t page =
          layout_ != nullptr ? std::max<std::size_t>(1, layout_->linesPerPage()) : 1;
      return lineMove(from, page, movement == Movement::pageUp);
    }
  }
  // Reached only for a Movement value that no case names.
  return from;
}

std::size_t TextEditor::lineMove(std::size_t from, std::size_t lines, bool up) {
  const std::string& text = controller_->text();
  if (layout_ == nullptr) {
    // Without a layout there are no line positions, so up goes to the start of the text and down
    // to its end.
    return up ? 0 : text.size();
  }
  // The x is taken at the first vertical move and reused: starting at x 40, passing through a
  // short line and on keeps aiming at 40.
  if (!preferredX_) {
    preferredX_ = layout_->caretX(from);
  }
  const std::size_t line = layout_->lineOf(from);
  if (up && line < lines) {
    return 0;
  }
  if (!up && line + lines >= layout_->lineCount()) {
    return text.size();
  }
  return layout_->offsetAt(up ? line - lines : line + lines, *preferredX_);
}

}  // namespace jw::ui
