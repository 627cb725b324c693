#pragma once

#include <string>

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/painting/paragraph_style.h"
#include "platform/toolkit/painting/text_style.h"
#include "platform/toolkit/widgets/basic/default_text_style.h"
#include "platform/toolkit/widgets/basic/rich_text.h"
#include "platform/toolkit/widgets/build_context.h"

namespace jw::ui {

// A text in one style, laid over the default text style of its place:
// `Text{.text = "Jotwell", .style = theme.titleLarge, .maxLines = 1, .ellipsis = true}`.
struct Text {
  Key key{};
  std::string text{};
  TextStyle style{};
  TextAlign align = TextAlign::left;
  int maxLines = 0;
  bool ellipsis = false;
  bool obscured = false;

  Control build(BuildContext& context) const {
    return RichText{.spans = {{text, DefaultTextStyle::of(context).merge(style)}},
                    .style = {align, maxLines, ellipsis, obscured}};
  }
};

}  // namespace jw::ui
