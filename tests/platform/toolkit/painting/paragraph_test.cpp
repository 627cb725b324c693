/*
 * Checks Paragraph over a headless engine: unbounded layout of two styled spans, wrapping at a
 * narrower width, a one-line cut with an ellipsis, caret and hit-test positions, and a span style
 * the engine refuses surfacing as ControlError.
 */
#include <gtest/gtest.h>

#include "platform/engine/headless/headless_engine.h"
#include "platform/toolkit/foundation/control_error.h"
#include "platform/toolkit/painting/paragraph.h"
#include "platform/toolkit/services/engine_link.h"

namespace jw::ui {
namespace {

class ParagraphTest : public ::testing::Test {
 protected:
  static engine::HeadlessOptions options() {
    engine::HeadlessOptions o;
    o.dataFolder = JW_TEST_DATA_DIR;
    return o;
  }
  // Declared before link, so the engine exists when the link is built from its api() and is
  // destroyed after it.
  engine::HeadlessEngine engine{options()};
  EngineLink link{engine.api()};
};

TEST_F(ParagraphTest, LaysOutThroughTheEngineAndCutsWithAnEllipsis) {
  const std::vector<TextSpan> spans = {{"Groceries and ", {}},
                                       {"To-Do", {.weight = FontWeight::bold}}};
  Paragraph paragraph(spans, {});
  // The constructor already lays the text out with no width limit, so this is the width of the
  // whole text on one line.
  const double oneLine = paragraph.longestLine();
  EXPECT_GT(oneLine, 50);
  EXPECT_EQ(paragraph.lineCount(), 1u);

  paragraph.layout(oneLine / 2);
  EXPECT_GE(paragraph.lineCount(), 2u);
  EXPECT_LE(paragraph.longestLine(), oneLine / 2);

  // Half the one-line width cannot hold the text, so capping it at one line must report that lines
  // were cut.
  paragraph.update(spans, {.maxLines = 1, .ellipsis = true}, oneLine / 2);
  EXPECT_EQ(paragraph.lineCount(), 1u);
  EXPECT_TRUE(paragraph.exceededMaxLines());
  EXPECT_EQ(paragraph.maxWidth(), oneLine / 2);

  // Carets run along the text: the end of the first line is right of its start.
  paragraph.layout(kInfinity);
  EXPECT_LT(paragraph.caret(0).left, paragraph.caret(5).left);
  EXPECT_EQ(paragraph.offsetAt({paragraph.caret(5).left + 0.1, 5}), 5u);
}

TEST_F(ParagraphTest, ARefusedStyleIsAControlError) {
  EXPECT_THROW(Paragraph({{"x", {.fontSize = 0}}}, {}), ControlError);
}

}  // namespace
}  // namespace jw::ui
