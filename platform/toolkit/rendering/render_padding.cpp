/*
 * Lays out one child inside padding. The child gets the constraints shrunk by the insets and sits
 * at the insets' top left. The node's size is the child's size grown by the insets, clamped to the
 * constraints. Intrinsic sizes add the insets to the child's answer.
 */
#include "platform/toolkit/rendering/render_padding.h"

#include <algorithm>

namespace jw::ui {

void RenderPadding::setPadding(const EdgeInsets& padding) {
  if (padding != padding_) {
    padding_ = padding;
    markNeedsLayout();
  }
}

void RenderPadding::performLayout() {
  if (child() == nullptr) {
    // With no child, the node is only as big as the insets themselves, within the constraints.
    setSize(constraints().constrain(padding_.inflate({})));
    return;
  }
  child()->layout(constraints().deflate(padding_));
  child()->setOffset(padding_.topLeft());
  setSize(constraints().constrain(padding_.inflate(child()->size())));
}

double RenderPadding::minIntrinsicWidth(double height) {
  // The child is asked about the height left after the vertical insets, never below zero; for
  // example, height 10 with 8 + 8 vertical padding asks for 0.
  const double inner = std::max(0.0, height - padding_.vertical());
  return padding_.horizontal() + (child() ? child()->minIntrinsicWidth(inner) : 0);
}

double RenderPadding::maxIntrinsicWidth(double height) {
  const double inner = std::max(0.0, height - padding_.vertical());
  return padding_.horizontal() + (child() ? child()->maxIntrinsicWidth(inner) : 0);
}

double RenderPadding::minIntrinsicHeight(double width) {
  const double inner = std::max(0.0, width - padding_.horizontal());
  return padding_.vertical() + (child() ? child()->minIntrinsicHeight(inner) : 0);
}

double RenderPadding::maxIntrinsicHeight(double width) {
  const double inner = std::max(0.0, width - padding_.horizontal());
  return padding_.vertical() + (child() ? child()->maxIntrinsicHeight(inner) : 0);
}

}  // namespace jw::ui
