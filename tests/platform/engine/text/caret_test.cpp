#include <gtest/gtest.h>

#include "platform/engine/text/paragraph.h"
#include "tests/platform/engine/text/text_fixture.h"

namespace jw::text {
namespace {

using testing::kUnlimited;
using testing::laidOut;
using testing::widthOf;

TEST(Caret, SitsAtCodePointBoundariesOnTheRightLine) {
  // "ab cd" wrapped after the blank, then a hard break and "é!".
  const std::string text = "ab cd\n\u00E9!";
  const Paragraph p = laidOut(text, widthOf("ab c"));
  const std::vector<LineMetrics> lines = p.lineMetrics();
  ASSERT_EQ(lines.size(), 3u);
  const struct {
    std::size_t offset;
    std::size_t line;
    float x;
  } cases[] = {
      {0, 0, 0},
      {2, 0, widthOf("ab")},
      {3, 1, 0},              // where the line wraps: the start of the next line
      {5, 1, widthOf("cd")},  // before the hard break: the end of its line
      {6, 2, 0},
      {7, 2, 0},  // inside "é": its start
      {8, 2, widthOf("\u00E9")},
      {9, 2, widthOf("\u00E9!")},
      {99, 2, widthOf("\u00E9!")},
  };
  for (const auto& c : cases) {
    const CaretPosition caret = p.caretAt(c.offset);
    EXPECT_NEAR(caret.x, c.x, 0.01f) << c.offset;
    EXPECT_FLOAT_EQ(caret.top, lines[c.line].top) << c.offset;
    EXPECT_FLOAT_EQ(caret.height, lines[c.line].height) << c.offset;
  }
}

TEST(Caret, HitTestingFindsTheNearestBoundaryAndRoundTrips) {
  const std::string text = "Tap + to\ncreate one";
  const Paragraph p = laidOut(text, widthOf("Tap + to") + 1);
  for (std::size_t offset = 0; offset <= text.size(); ++offset) {
    const CaretPosition caret = p.caretAt(offset);
    EXPECT_EQ(p.offsetAt({caret.x + 0.2f, caret.top + caret.height / 2}), offset) << offset;
  }
  const std::vector<LineMetrics> lines = p.lineMetrics();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(p.offsetAt({-50, -50}), 0u);
  EXPECT_EQ(p.offsetAt({1000, 1000}), text.size());
  // Past the end of a line ended by a hard break: before the break.
  EXPECT_EQ(p.offsetAt({1000, 1}), 8u);
  // Past the end of a wrapped line: before the blank it wrapped at, so on that line.
  EXPECT_EQ(p.offsetAt({1000, lines[1].top + 1}), 15u);
}

TEST(Caret, OffsetsCutOffByMaxLinesGoToTheEllipsis) {
  ParagraphStyle style;
  style.maxLines = 1;
  style.ellipsis = "\u2026";
  const std::string text = "Remove from pipeline";
  const Paragraph p = laidOut(text, widthOf("Remove fr\u2026") + 0.5f, {}, style);
  ASSERT_EQ(p.lineMetrics()[0].endOffset, 9u);
  // The ellipsis is kerned against the last letter kept.
  const float cut = widthOf("Remove fr\u2026") - widthOf("\u2026");
  EXPECT_NEAR(p.caretAt(9).x, cut, 0.01f);
  EXPECT_NEAR(p.caretAt(text.size()).x, cut, 0.01f);
  EXPECT_EQ(p.offsetAt({1000, 1}), 9u);
}

TEST(Caret, SelectionRectanglesCoverTheRangeLineByLine) {
  const Paragraph p = laidOut("ab cd", widthOf("ab c"));
  const std::vector<LineMetrics> lines = p.lineMetrics();
  const std::vector<raster::Rect> rects = p.rectsForRange(1, 4);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_NEAR(rects[0].left, widthOf("a"), 0.01f);
  EXPECT_NEAR(rects[0].right, laidOut("ab ", kUnlimited).caretAt(3).x, 0.01f);
  EXPECT_FLOAT_EQ(rects[0].bottom, lines[0].height);
  EXPECT_NEAR(rects[1].left, 0, 0.01f);
  EXPECT_NEAR(rects[1].right, widthOf("c"), 0.01f);
  EXPECT_FLOAT_EQ(rects[1].top, lines[1].top);
  EXPECT_TRUE(p.rectsForRange(2, 2).empty());
}

TEST(Caret, EmptyTextHasACaretOfTheStylesHeight) {
  TextStyle style;
  style.fontSize = 20;
  const Paragraph p = laidOut("", kUnlimited, style);
  EXPECT_EQ(p.caretAt(0), (CaretPosition{0, 0, laidOut("x", kUnlimited, style).height()}));
  EXPECT_EQ(p.offsetAt({10, 10}), 0u);
}

}  // namespace
}  // namespace jw::text
