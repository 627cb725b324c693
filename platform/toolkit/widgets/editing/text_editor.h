#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/toolkit/widgets/editing/clipboard.h"
#include "platform/toolkit/widgets/editing/edit_action.h"
#include "platform/toolkit/widgets/editing/edit_history.h"
#include "platform/toolkit/widgets/editing/editing_layout.h"
#include "platform/toolkit/widgets/editing/text_controller.h"

namespace jw::ui {

struct EditorOptions {
  bool multiline = false;
  // Shown as bullets: nothing of it can be cut or copied, and words are not told apart.
  bool obscured = false;
  // The most user-perceived characters the text may hold; typing and pasting stop there.
  std::optional<std::size_t> maxLength{};
};

// The editing logic of one text field: applies keys, typed text, the IME's composition and
// pointer selection to the field's controller, and keeps the field's undo steps. Changes the
// controller makes elsewhere (a screen setting the text) clear those steps. Lives on the event
// loop, owned by the field; the controller, clipboard and layout outlive their use here.
class TextEditor {
 public:
  TextEditor(TextController& controller, Clipboard& clipboard, EditorOptions options = {});

  void setController(TextController& controller);
  void setOptions(EditorOptions options) { options_ = options; }
  // How the text is shown, for moves by line; null while the field is not laid out.
  void setLayout(const EditingLayout* layout) { layout_ = layout; }
  TextController& controller() const { return *controller_; }

  // Runs an editing step. False for the steps the field itself answers (submit); every other
  // step counts as done even where it changes nothing.
  bool perform(EditAction action);
  // Typed text, or text the IME commits: replaces the composing text or the selection. Control
  // characters are dropped, and line breaks in a single-line field.
  void insertText(std::string_view text);
  // The IME's composing text and its caret (bytes into `text`); an empty text cancels the
  // composition and gives back what it replaced.
  void compose(std::string_view text, std::size_t cursor);

  // Pointer selection: a press puts the caret, a drag extends, a double press takes the word.
  void placeCaret(std::size_t offset);
  void extendSelection(std::size_t offset);
  void selectWordAt(std::size_t offset);

 private:
  struct Composition {
    std::size_t at;
    std::string replaced;
    TextSelection selectionBefore;
  };

  void adoptOutsideChanges();
  void apply(EditingState state);
  void replace(TextRange range, std::string inserted, EditHistory::Kind kind);
  void commitComposition();
  void move(Movement movement, bool extend);
  void erase(Movement movement);
  void undoOrRedo(bool undo);
  std::size_t destination(Movement movement, std::size_t from);
  std::size_t lineMove(std::size_t from, std::size_t lines, bool up);
  std::string limited(std::string inserted, TextRange replaced) const;
  std::string selectedText() const;

  TextController* controller_;
  Clipboard& clipboard_;
  EditorOptions options_;
  const EditingLayout* layout_ = nullptr;
  EditHistory history_;
  std::uint64_t knownVersion_;
  std::optional<Composition> composition_;
  // Where moves by line aim, kept while the caret goes up and down.
  std::optional<double> preferredX_;
};

}  // namespace jw::ui
