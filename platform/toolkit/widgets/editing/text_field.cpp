/*
 * A stateful text field: its state wires a controller (the one passed in or its own), a focus node
 * and a TextEditor together, and builds a focus scope around a pointer region around the editable
 * render node. Keys, IME input and pointer presses all go through userEdit, which gives the editor
 * the current layout, runs the change and calls onChanged only when the text really changed. The
 * state rebuilds on every controller notification; each update of the Editable writes the new
 * state into the render node and stores the node's address in node_ for hit testing and layout.
 * Focus changes attach and detach the state as the keyboard's text input client.
 */
#include "platform/toolkit/widgets/editing/text_field.h"

#include <chrono>

#include "platform/toolkit/widgets/basic/default_text_style.h"
#include "platform/toolkit/widgets/basic/pointer_region.h"
#include "platform/toolkit/widgets/editing/editing_keys.h"
#include "platform/toolkit/widgets/editing/engine_clipboard.h"
#include "platform/toolkit/widgets/editing/text_editor.h"
#include "platform/toolkit/widgets/editing/text_input.h"
#include "platform/toolkit/widgets/focus/focus.h"
#include "platform/toolkit/widgets/focus/focus_parent.h"
#include "platform/toolkit/widgets/focus/keyboard.h"
#include "platform/toolkit/widgets/make_element.h"
#include "platform/toolkit/widgets/window_data.h"

namespace jw::ui {
namespace {

// The editable text itself; the field's state hands it what to show and finds its node again.
struct Editable {
  EditingState state{};
  EditableLook look{};
  bool showsCaret = false;
  std::function<void(const Rect&)> onCaret{};
  RenderEditable** node = nullptr;

  using Node = RenderEditable;
  // Pushes every field onto the node and stores the node's address through node, so the state
  // reaches the node currently built.
  void updateNode(RenderEditable& n) const {
    n.setLook(look);
    n.setState(state);
    n.setShowsCaret(showsCaret);
    n.setOnCaret(onCaret);
    *node = &n;
  }
};

// Two presses this close in time and place make a double press.
constexpr std::chrono::milliseconds kDoublePressTime{500};
// Compared inclusively with the distance between the two presses' positions.
constexpr double kDoublePressDistance = 4;

class TextFieldState final : public State<TextField>, public TextInputClient {
 public:
  Control build(BuildContext& context) override {
    const TextField& f = control();
    return Focus{
        .node = focusNode_,
        .autofocus = f.autofocus,
        .onKey = [this](const KeyEvent& event) { return handleKey(event); },
        .onFocusChange = [this](bool focused) { focusChanged(focused); },
        .child =
            PointerRegion{
                .onPointer =
                    [this](const PointerEvent& event) {
                      handlePointer(event);
                      return false;
                    },
                .cursor = MouseCursor::text,
                .child =
                    Editable{
                        .state = controller_->state(),
                        .look = {.style = DefaultTextStyle::of(context).merge(f.style),
                                 .obscured = f.obscured,
                                 .multiline = f.multiline,
                                 .minLines = f.minLines,
                                 .caretColor = f.caretColor,
                                 .selectionColor = f.selectionColor,
                                 .pageHeight = pageHeight(context)},
                        .showsCaret = focusNode_->hasFocus(),
                        .onCaret = [this](const Rect& caret) { caretMoved(caret); },
                        .node = &node_,
                    },
            },
    };
  }

  // TextInputClient
  void insertText(std::string_view text) override {
    userEdit([&] { editor_->insertText(text); });
  }
  void compose(std::string_view text, std::size_t cursor) override {
    userEdit([&] { editor_->compose(text, cursor); });
  }

 protected:
  // The keyboard comes from the nearest FocusParent; without one, text input, caret reports and
  // the focus move on submit are all skipped.
  void setUp() override {
    const FocusParent* parent = context().lookUp<FocusParent>();
    keyboard_ = parent != nullptr ? parent->keyboard : nullptr;
    adopt();
  }

  // A new controller or focus node detaches from the old ones and makes a new editor, losing its
  // undo steps; options are reapplied on every update so changes to multiline, obscured or
  // maxLength take effect.
  void update(const TextField& old) override {
    if (old.controller != control().controller || old.focusNode != control().focusNode) {
      drop();
      adopt();
    }
    editor_->setOptions(options());
  }

  void release() override { drop(); }

 private:
  // The window's height, or 0 when no WindowData is inherited.
  static double pageHeight(BuildContext& context) {
    const WindowData* window = context.maybeInherited<WindowData>();
    return window != nullptr ? window->size.height : 0;
  }

  EditorOptions options() const {
    const TextField& f = control();
    return {.multiline = f.multiline, .obscured = f.obscured, .maxLength = f.maxLength};
  }

  void adopt() {
    // Without a controller or focus node from the widget, the state's own ones are used.
    controller_ = control().controller != nullptr ? control().controller : &ownController_;
    focusNode_ = control().focusNode != nullptr ? control().focusNode : &ownFocus_;
    focusNode_->editsText = true;
    // emplace replaces any earlier editor, so undo steps never carry over to another controller.
    editor_.emplace(*controller_, clipboard_, options());
    // Every controller change rebuilds the field, including changes made from elsewhere.
    listener_ = controller_->addListener([this] { rebuild(); });
  }

  void drop() {
    controller_->removeListener(listener_);
    if (keyboard_ != nullptr) {
      keyboard_->textInput().detach(*this);
    }
    // Cleared so pointer events go unhandled and the editor gets no layout until a later build
    // supplies a node.
    node_ = nullptr;
  }

  // Runs a change the user asked for; tells onChanged when the text changed.
  template <class Change>
  void userEdit(Change change) {
    // Both the version and the text are compared: a change of only the selection or composing
    // range bumps the version but must not call onChanged.
    const std::uint64_t before = controller_->version();
    const std::string text = controller_->text();
    // The layout is handed over fresh for each change, since the render node may have been
    // replaced since the last one.
    editor_->setLayout(node_ != nullptr ? node_->editingLayout() : nullptr);
    change();
    if (controller_->version() != before && controller_->text() != text && control().onChanged) {
      const auto onChanged = control().onChanged;
      onChanged(controller_->text());
    }
  }

  KeyResult handleKey(const KeyEvent& event) {
    // Keys are handled only with primary focus; otherwise they are ignored.
    if (!focusNode_->hasPrimaryFocus()) {
      return KeyResult::ignored;
    }
    const std::optional<EditAction> action = editing_keys::actionFor(event, control().multiline);
    // Submit is answered here, so the editor's perform never sees it.
    if (action && action->kind == EditAction::Kind::submit) {
      submit();
      return KeyResult::handled;
    }
    if (action) {
      userEdit([&] { editor_->perform(*action); });
      return KeyResult::handled;
    }
    return editing_keys::typesCharacter(event) ? KeyResult::typing : KeyResult::ignored;
  }

  void submit() {
    const TextField& f = control();
    // The text is read before focus moves, so onSubmitted gets it as it was when submitted.
    const std::string text = controller_->text();
    const auto onSubmitted = f.onSubmitted;
    if (f.action == TextAction::next && keyboard_ != nullptr) {
      keyboard_->focus().moveFocus(TraversalDirection::next, FocusStops::fields);
    }
    if (onSubmitted) {
      onSubmitted(text);
    }
  }

  void focusChanged(bool focused) {
    if (keyboard_ != nullptr) {
      if (focused) {
        // Attaching routes the IME's insertText and compose calls to this state; the rebuild that
        // follows shows or hides the caret, since showsCaret reads hasFocus.
        keyboard_->textInput().attach(*this);
      } else {
        keyboard_->textInput().detach(*this);
      }
    }
    rebuild();
  }

  void caretMoved(const Rect& caret) {
    // The IME only hears of caret moves while this field has primary focus.
    if (keyboard_ != nullptr && focusNode_->hasPrimaryFocus()) {
      keyboard_->textInput().setCaretRect(*this, caret);
    }
  }

  void handlePointer(const PointerEvent& event) {
    // Before a build has supplied a node, a position cannot be mapped to an offset.
    if (node_ == nullptr) {
      return;
    }
    const std::size_t offset = node_->offsetAt(event.local);
    if (event.kind == PointerKind::down && (event.buttons & kPrimaryButton) != 0) {
      if (keyboard_ != nullptr) {
        keyboard_->focus().notePointerPress();
      }
      focusNode_->requestFocus();
      // A double press needs the primary button both times, within 500 ms and 4 units of the last
      // single press. Example: presses at 0 ms and 300 ms, 2 apart, select the word.
      const bool twice = lastPress_ && event.time - lastPress_->time <= kDoublePressTime &&
                         (event.position - lastPress_->position).distance() <= kDoublePressDistance;
      if (twice) {
        userEdit([&] { editor_->selectWordAt(offset); });
        // Reset so a third press starts over as a single press instead of selecting the word
        // again.
        lastPress_.reset();
      } else {
        userEdit([&] {
          // Shift with a press extends the selection from its anchor instead of placing the caret.
          if ((event.modifiers & kShift) != 0) {
            editor_->extendSelection(offset);
          } else {
            editor_->placeCaret(offset);
          }
        });
        lastPress_ = Press{event.time, event.position};
      }
      // A double press starts no drag, so moving afterwards keeps the word selected.
      dragging_ = !twice;
    } else if (event.kind == PointerKind::move && dragging_ &&
               (event.buttons & kPrimaryButton) != 0) {
      // While dragging with the primary button held, the selection follows the pointer.
      userEdit([&] { editor_->extendSelection(offset); });
    } else if (event.kind == PointerKind::up || event.kind == PointerKind::cancel) {
      // Releasing or cancelling ends the drag; further moves no longer change the selection.
      dragging_ = false;
    }
  }

  struct Press {
    std::chrono::microseconds time;
    Offset position;
  };

  TextController ownController_;
  FocusNode ownFocus_;
  EngineClipboard clipboard_;
  TextController* controller_ = nullptr;
  FocusNode* focusNode_ = nullptr;
  std::optional<TextEditor> editor_;
  Keyboard* keyboard_ = nullptr;
  // Set by the Editable on each update and cleared by drop.
  RenderEditable* node_ = nullptr;
  ListenerId listener_ = 0;
  std::optional<Press> lastPress_;
  bool dragging_ = false;
};

}  // namespace

std::unique_ptr<StateBase> TextField::createState() const {
  return std::make_unique<TextFieldState>();
}

}  // namespace jw::ui
