/*
 * Lays out and paints an edited text as a node with three child layers: selection highlight, text,
 * and composing underline plus caret. setState and setLook decide how much to redo: a new text,
 * style, obscuring or multi-line setting lays the paragraph out again, while a selection change
 * repaints only the layers it touches unless the sideways scroll moves. performLayout creates or
 * updates the paragraph, sizes the node and its layers, and rebuilds the ParagraphEditingLayout
 * that line moves use. Each layer paints by calling back into one of this node's const paint
 * methods through a member pointer.
 */
#include "platform/toolkit/widgets/editing/render_editable.h"

#include <algorithm>
#include <cmath>

#include "platform/toolkit/rendering/paint_context.h"

namespace jw::ui {
namespace {

constexpr double kCaretWidth = 2;
constexpr double kUnderline = 1;

}  // namespace

// One of the three layers: as large as the text, drawn by the text's node.
class RenderEditable::Layer final : public RenderNode {
 public:
  Layer(const RenderEditable& owner, void (RenderEditable::*draw)(Canvas&) const)
      : owner_(owner), draw_(draw) {
    // Each layer repaints on its own, which lets a caret move skip repainting the text.
    setRepaintBoundary(true);
  }

  void paint(PaintContext& context, Offset offset) override {
    Canvas& canvas = context.canvas();
    canvas.save();
    canvas.translate(offset);
    // The clip hides text that slid out of view as scroll_ grew.
    canvas.clipRect(Rect::fromSize(size()));
    (owner_.*draw_)(canvas);
    canvas.restore();
  }

 protected:
  // The owner lays each layer out with tight constraints, so each takes exactly the owner's size.
  void performLayout() override { setSize(constraints().biggest()); }

 private:
  const RenderEditable& owner_;
  void (RenderEditable::*draw_)(Canvas&) const;
};

RenderEditable::RenderEditable()
    : selection_(std::make_unique<Layer>(*this, &RenderEditable::paintSelection)),
      text_(std::make_unique<Layer>(*this, &RenderEditable::paintText)),
      marks_(std::make_unique<Layer>(*this, &RenderEditable::paintMarks)) {
  // Adopted in the order forEachChild visits them and paint draws them: selection under the text,
  // marks on top.
  adoptChild(*selection_);
  adoptChild(*text_);
  adoptChild(*marks_);
}

RenderEditable::~RenderEditable() {
  dropChild(*marks_);
  dropChild(*text_);
  dropChild(*selection_);
}

void RenderEditable::forEachChild(const std::function<void(RenderNode&)>& visit) {
  visit(*selection_);
  visit(*text_);
  visit(*marks_);
}

void RenderEditable::repaintAll() {
  selection_->markNeedsPaint();
  text_->markNeedsPaint();
  marks_->markNeedsPaint();
}

void RenderEditable::setState(const EditingState& state) {
  // A new text lays out again anyway, and performLayout rescrolls to the caret, so none of the
  // finer checks below are needed.
  if (state.text != state_.text) {
    textChanged_ = true;
    state_ = state;
    markNeedsLayout();
    repaintAll();
    return;
  }
  if (state == state_) {
    return;
  }
  // Taken before state_ changes: the selection layer must repaint if a range was shown before or
  // is shown now, but not for a caret that only moves.
  const bool selectionShown = !state.selection.collapsed() || !state_.selection.collapsed();
  const double scroll = scroll_;
  state_ = state;
  keepCaretInView();
  // A changed scroll shifts every layer, so all of them repaint.
  if (scroll != scroll_) {
    repaintAll();
    return;
  }
  if (selectionShown) {
    selection_->markNeedsPaint();
  }
  // The caret or the composing range moved, so the marks always repaint.
  marks_->markNeedsPaint();
}

void RenderEditable::setLook(const EditableLook& look) {
  if (look == look_) {
    return;
  }
  // Only these fields change what the paragraph holds; the other fields need only a layout with
  // the paragraph as it is. The OR keeps a text change that has not yet been laid out.
  textChanged_ = textChanged_ || look.style != look_.style || look.obscured != look_.obscured ||
                 look.multiline != look_.multiline;
  look_ = look;
  markNeedsLayout();
  repaintAll();
}

void RenderEditable::setShowsCaret(bool shows) {
  if (shows != showsCaret_) {
    showsCaret_ = shows;
    marks_->markNeedsPaint();
  }
}

double RenderEditable::lineHeight() const {
  if (paragraph_ != nullptr && paragraph_->lineCount() > 0) {
    return paragraph_->line(0).box.height();
  }
  const TextStyle style = look_.style.resolved();
  // Before the first layout, the style's line height is used, or else the font size times 1.2
  // rounded up: size 15 gives 18.
  return style.lineHeight.value_or(std::ceil(*style.fontSize * 1.2));
}

void RenderEditable::performLayout() {
  const std::vector<TextSpan> spans{TextSpan{state_.text, look_.style}};
  const ParagraphStyle style{.obscured = look_.obscured};
  const BoxConstraints& c = constraints();
  // An unbounded width counts as no width, so the text takes its natural width below.
  const double width = std::isfinite(c.maxWidth) ? c.maxWidth : 0;
  // Multi-line text wraps with room left for a caret after the longest line; single-line text
  // never wraps.
  const double lineWidth =
      look_.multiline && width > 0 ? std::max(0.0, width - kCaretWidth) : kInfinity;
  // First layout creates the paragraph; a text or style change updates it; otherwise it is only
  // laid out again at the new width.
  if (paragraph_ == nullptr) {
    paragraph_ = std::make_unique<Paragraph>(spans, style, lineWidth);
  } else if (textChanged_) {
    paragraph_->update(spans, style, lineWidth);
  } else {
    paragraph_->layout(lineWidth);
  }
  textChanged_ = false;
  const double line = lineHeight();
  double height = line;
  if (look_.multiline) {
    // Line height 18 with minLines 3 and a paragraph 40 tall gives 54.
    height = std::ceil(std::max(paragraph_->height(), line * std::max(1, look_.minLines)));
  }
  // Used only when no finite width is given.
  const double naturalWidth = std::ceil(paragraph_->longestLine()) + kCaretWidth;
  setSize(c.constrain({width > 0 ? width : naturalWidth, height}));
  for (RenderNode* layer : {selection_.get(), text_.get(), marks_.get()}) {
    layer->layout(BoxConstraints::tight(size()), false);
    layer->setOffset({});
  }
  editingLayout_ = std::make_unique<ParagraphEditingLayout>(
      *paragraph_, state_.text, look_.multiline ? look_.pageHeight : height);
  keepCaretInView();
}

void RenderEditable::keepCaretInView() {
  // Multi-line text never slides sideways, and before the first layout there is nothing to
  // measure.
  if (look_.multiline || paragraph_ == nullptr || !hasSize()) {
    scroll_ = 0;
    return;
  }
  const double caret = paragraph_->caret(state_.selection.cursor).left;
  const double room = size().width - kCaretWidth;
  // With room 98 and the caret at 150, scroll becomes 52, putting the caret at the right edge; a
  // caret later at 40 brings scroll back to 40.
  if (caret - scroll_ > room) {
    scroll_ = caret - room;
  } else if (caret < scroll_) {
    scroll_ = caret;
  }
  // Never slides further than the text's width beyond the room, nor below 0.
  scroll_ = std::clamp(scroll_, 0.0, std::max(0.0, paragraph_->longestLine() - room));
}

Rect RenderEditable::caretRect() const {
  if (paragraph_ == nullptr) {
    return {0, 0, kCaretWidth, lineHeight()};
  }
  const Rect caret = paragraph_->caret(state_.selection.cursor);
  const double height = caret.height() > 0 ? caret.height() : lineHeight();
  // Keeps the caret from being drawn past the right edge.
  const double left = std::min(caret.left - scroll_, std::max(0.0, size().width - kCaretWidth));
  return {left, caret.top, left + kCaretWidth, caret.top + height};
}

std::size_t RenderEditable::offsetAt(Offset local) const {
  if (paragraph_ == nullptr) {
    return 0;
  }
  // Undoes the slide to get back into the paragraph's coordinates.
  return paragraph_->offsetAt({local.x + scroll_, local.y});
}

void RenderEditable::paint(PaintContext& context, Offset offset) {
  // Nothing is painted before the first layout.
  if (paragraph_ == nullptr) {
    return;
  }
  context.paintChild(*selection_, offset);
  context.paintChild(*text_, offset);
  context.paintChild(*marks_, offset);
}

void RenderEditable::paintSelection(Canvas& canvas) const {
  const TextSelection& selection = state_.selection;
  if (paragraph_ == nullptr || selection.collapsed()) {
    return;
  }
  for (const Rect& r : paragraph_->rangeRects(selection.start(), selection.end())) {
    canvas.fillRect(r.translated({-scroll_, 0}), look_.selectionColor);
  }
}

void RenderEditable::paintText(Canvas& canvas) const {
  if (paragraph_ != nullptr) {
    // Limits drawing to the part in view, in the paragraph's coordinates, widened by a few pixels
    // on every side.
    canvas.drawParagraph(paragraph_->handle(), {-scroll_, 0},
                         Rect{scroll_, 0, scroll_ + size().width, size().height}.inflated(3));
  }
}

void RenderEditable::paintMarks(Canvas& canvas) const {
  if (paragraph_ == nullptr) {
    return;
  }
  if (state_.composing) {
    // The underline takes the text's color, or a fixed color when the style has none.
    const Color ink = look_.style.resolved().color.value_or(Color{0xFF000000});
    for (const Rect& r : paragraph_->rangeRects(state_.composing->start, state_.composing->end)) {
      const Rect line = r.translated({-scroll_, 0});
      canvas.fillRect({line.left, line.bottom - kUnderline, line.right, line.bottom}, ink);
    }
  }
  // The caret is drawn only when no range is selected.
  if (showsCaret_ && state_.selection.collapsed()) {
    canvas.fillRect(caretRect(), look_.caretColor);
  }
  // The marks are painted again whenever the caret or the composing text moves, the field's
  // own paint not always: the IME's window is placed from here.
  if (showsCaret_ && onCaret_) {
    // The rectangle goes out in window coordinates.
    onCaret_(caretRect().translated(toWindow({})));
  }
}

double RenderEditable::minIntrinsicHeight(double) {
  // Comes from the line height alone, not from the laid-out text: line height 18 with minLines 3
  // gives 54.
  return std::ceil(lineHeight() * (look_.multiline ? std::max(1, look_.minLines) : 1));
}

double RenderEditable::maxIntrinsicHeight(double width) {
  return minIntrinsicHeight(width);
}

}  // namespace jw::ui
