/*
 * Fuzzes Paragraph layout with seeded random texts, widths, line limits, ellipses, obscuring and
 * alignments. It then checks properties any layout must keep. The lines follow one another from
 * offset 0 and stack from top 0, and the line limit holds. Every caret lies within the paragraph's
 * height. Hit testing returns a code-point boundary within the text, and selecting past the end
 * gives no more rectangles than there are lines.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/engine/text/paragraph.h"
#include "platform/engine/text/utf8.h"
#include "tests/platform/engine/text/text_fixture.h"

namespace jw::text {
namespace {

// Random texts from pieces that stress the layout: blanks, hard breaks, marks, wide and
// fallback characters, malformed bytes; laid out at random widths and line limits.
TEST(LayoutInvariants, HoldForRandomTexts) {
  const char* pieces[] = {"a",       "Wor",  " ",        "  ", "\n",     "\r\n",      "\u00E9",
                          "e\u0301", "-",    "(",        ")",  "\u202F", "3:05",      "\u4E00",
                          "\u05D0",  "\xFF", "\xE2\x80", "\t", "\u200B", "\U0001F600"};
  // A fixed seed makes every run produce the same texts, so a failure can be reproduced.
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int count = static_cast<int>(random() % 30);
    for (int i = 0; i < count; ++i) {
      text += pieces[random() % std::size(pieces)];
    }
    ParagraphStyle style;
    // Gives 0 to 3; the check below treats 0 as no limit.
    style.maxLines = static_cast<int>(random() % 4);
    style.ellipsis = random() % 2 ? "\u2026" : "";
    style.obscured = random() % 8 == 0;
    style.align = static_cast<TextAlign>(random() % 3);
    // Widths run from 1 to 200, narrow enough to force breaks inside words.
    const float width = 1 + static_cast<float>(random() % 200);
    const Paragraph p = testing::laidOut(text, width, {}, style);
    SCOPED_TRACE(::testing::PrintToString(text) + " width " + std::to_string(width));

    const std::vector<LineMetrics> lines = p.lineMetrics();
    ASSERT_FALSE(lines.empty());
    if (style.maxLines > 0) {
      EXPECT_LE(lines.size(), static_cast<std::size_t>(style.maxLines));
    }
    // Each line must start where the previous one ended and sit directly below it.
    std::size_t expectedStart = 0;
    float expectedTop = 0;
    for (const LineMetrics& line : lines) {
      EXPECT_EQ(line.startOffset, expectedStart);
      EXPECT_LE(line.startOffset, line.endOffset);
      EXPECT_FLOAT_EQ(line.top, expectedTop);
      EXPECT_GT(line.height, 0);
      expectedStart = line.endOffset;
      expectedTop += line.height;
    }
    EXPECT_LE(lines.back().endOffset, text.size());
    // Only a paragraph that was cut short by its line limit may end before the text does.
    if (!p.didExceedMaxLines()) {
      EXPECT_EQ(lines.back().endOffset, text.size());
    }
    // Runs one past the end, so out-of-range offsets are also exercised.
    for (std::size_t offset = 0; offset <= text.size() + 1; ++offset) {
      const CaretPosition caret = p.caretAt(offset);
      EXPECT_GE(caret.top, 0);
      EXPECT_LE(caret.top + caret.height, p.height() + 0.01f);
      const std::size_t hit = p.offsetAt({caret.x, caret.top + caret.height / 2});
      EXPECT_LE(hit, text.size());
      // A hit must never land inside a multi-byte sequence, malformed bytes included.
      EXPECT_EQ(codePointBoundaryAtOrBefore(text, hit), hit);
    }
    EXPECT_FALSE(p.rectsForRange(0, text.size() + 1).size() > lines.size());
  }
}

}  // namespace
}  // namespace jw::text
