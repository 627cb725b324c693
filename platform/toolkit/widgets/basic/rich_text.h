#pragma once

#include <vector>

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/painting/paragraph_style.h"
#include "platform/toolkit/painting/text_span.h"
#include "platform/toolkit/rendering/render_paragraph.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// Spans of text in fully given styles, laid out in the width given.
struct RichText {
  Key key{};
  std::vector<TextSpan> spans{};
  ParagraphStyle style{};

  using Node = RenderParagraph;
  void updateNode(RenderParagraph& node) const { node.setText(spans, style); }
};

}  // namespace jw::ui
