#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/toolkit/painting/canvas.h"
#include "platform/toolkit/painting/color.h"
#include "platform/toolkit/painting/paragraph.h"
#include "platform/toolkit/painting/text_style.h"
#include "platform/toolkit/rendering/render_node.h"
#include "platform/toolkit/widgets/editing/editing_state.h"
#include "platform/toolkit/widgets/editing/paragraph_editing_layout.h"

namespace jw::ui {

// How an edited text looks.
struct EditableLook {
  TextStyle style{};
  bool obscured = false;
  bool multiline = false;
  // The height a multi-line text takes at least, in lines; it grows with its text.
  int minLines = 1;
  Color caretColor{0xFF000000};
  Color selectionColor{0x663390FF};
  // How much of a multi-line text can be in view at once (the window's height): Page Up and
  // Page Down move by that.
  double pageHeight = 0;

  friend bool operator==(const EditableLook&, const EditableLook&) = default;
};

// An edited text: the text with its selection, the IME's composing range underlined and the
// caret. A single-line text keeps to one line and slides sideways to keep the caret in view; a
// multi-line text wraps and is as tall as its lines (at least minLines). Fills the width given.
// The selection, the text and the caret are three layers of their own, so that a caret that
// moves repaints only where the caret was and is.
class RenderEditable final : public RenderNode {
 public:
  RenderEditable();
  ~RenderEditable() override;

  void setState(const EditingState& state);
  void setLook(const EditableLook& look);
  void setShowsCaret(bool shows);
  // Told where the caret is in the window after each paint that shows it.
  void setOnCaret(std::function<void(const Rect&)> onCaret) { onCaret_ = std::move(onCaret); }

  // The caret offset nearest to a point of this node's space.
  std::size_t offsetAt(Offset local) const;
  // How the text was laid out last, for moves by line; null before the first layout.
  const EditingLayout* editingLayout() const { return editingLayout_.get(); }
  const Paragraph* paragraph() const { return paragraph_.get(); }
  // The caret's rectangle in this node's space.
  Rect caretRect() const;

  void paint(PaintContext& context, Offset offset) override;
  void forEachChild(const std::function<void(RenderNode&)>& visit) override;
  double minIntrinsicHeight(double width) override;
  double maxIntrinsicHeight(double width) override;

 protected:
  void performLayout() override;
  bool hitTestSelf(Offset) override { return true; }

 private:
  class Layer;

  double lineHeight() const;
  void keepCaretInView();
  void repaintAll();
  void paintSelection(Canvas& canvas) const;
  void paintText(Canvas& canvas) const;
  void paintMarks(Canvas& canvas) const;

  EditingState state_;
  EditableLook look_;
  bool showsCaret_ = false;
  bool textChanged_ = true;
  std::unique_ptr<Paragraph> paragraph_;
  std::unique_ptr<ParagraphEditingLayout> editingLayout_;
  // How far a single line has slid to the left to keep the caret in view.
  double scroll_ = 0;
  std::function<void(const Rect&)> onCaret_;
  std::unique_ptr<Layer> selection_;
  std::unique_ptr<Layer> text_;
  std::unique_ptr<Layer> marks_;
};

}  // namespace jw::ui
