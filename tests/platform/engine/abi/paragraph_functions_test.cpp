/*
 * Tests exercise the paragraph entries of the engine table: create_paragraph returns a nonzero
 * handle, or 0 on invalid input, and metrics, caret, hit test, line metrics, range rects,
 * relayout, update and release all act through that handle. Text resources are loaded once from
 * JW_TEST_DATA_DIR and shared by every fixture instance. The helpers set each output record's size
 * field before a call, as the table expects, and check the call's result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/abi/engine_api.h"
#include "tests/platform/engine/abi/recording_engine.h"

namespace jw::engine {
namespace {

// An infinite width means no wrapping, so short text lays out on one line.
constexpr double unbounded = std::numeric_limits<double>::infinity();

std::shared_ptr<const text::TextResources> sharedResources() {
  // The static local loads on the first call only; each later fixture gets the same shared
  // pointer.
  static const auto loaded = text::TextResources::load(JW_TEST_DATA_DIR);
  return loaded;
}

JwTextStyle style(std::uint32_t weight = JW_FONT_WEIGHT_REGULAR) {
  // Value-initialized, so every field not set below is zero.
  JwTextStyle s{};
  s.version = JW_TEXT_STYLE_VERSION;
  s.size = sizeof s;
  s.weight = weight;
  s.color = 0xFF000000;
  s.font_size = 14;
  return s;
}

class ParagraphFunctionsTest : public ::testing::Test {
 protected:
  ParagraphFunctionsTest() { engine.resources = sharedResources(); }

  std::uint64_t create(const std::vector<JwTextSpan>& spans, double width = unbounded,
                       const JwParagraphStyle* paragraphStyle = nullptr) {
    return api.create_paragraph(self, paragraphStyle, spans.data(), spans.size(), width);
  }

  JwParagraphMetrics metrics(std::uint64_t paragraph) {
    JwParagraphMetrics m{};
    m.size = sizeof m;
    EXPECT_EQ(api.get_paragraph_metrics(self, paragraph, &m), JW_OK);
    return m;
  }

  std::size_t hit(std::uint64_t paragraph, double x, double y) {
    // Sentinel: if hit_test left the offset unwritten, 12345 would come back instead of an
    // expected offset.
    std::size_t offset = 12345;
    EXPECT_EQ(api.hit_test(self, paragraph, x, y, &offset), JW_OK);
    return offset;
  }

  test::RecordingEngine engine;
  EngineApiTable table{engine};
  const JwEngineApi& api = table.api();
  JwEngine* const self = api.engine;
  const JwTextStyle regular = style();
  const JwTextStyle bold = style(JW_FONT_WEIGHT_BOLD);
};

TEST_F(ParagraphFunctionsTest, MeasuresCaretsAndHitsOverStyledSpans) {
  // 6 + 5 = 11 bytes, so offset 11 is the end of the text.
  const std::uint64_t paragraph = create({{"Hello ", 6, &regular}, {"world", 5, &bold}});
  ASSERT_NE(paragraph, 0u);
  const JwParagraphMetrics m = metrics(paragraph);
  EXPECT_EQ(m.version, JW_PARAGRAPH_METRICS_VERSION);
  EXPECT_EQ(m.line_count, 1u);
  EXPECT_GT(m.height, 10);
  EXPECT_GT(m.longest_line, 50);
  EXPECT_EQ(m.exceeded_max_lines, 0u);

  JwRect start{};
  JwRect end{};
  ASSERT_EQ(api.get_caret(self, paragraph, 0, &start), JW_OK);
  ASSERT_EQ(api.get_caret(self, paragraph, 11, &end), JW_OK);
  EXPECT_EQ(start.left, start.right);
  EXPECT_NEAR(start.left, 0, 0.5);
  // On a single line the end caret sits at the line's full width.
  EXPECT_NEAR(end.left, m.longest_line, 0.5);
  EXPECT_GT(end.bottom, end.top);

  EXPECT_EQ(hit(paragraph, -5, 5), 0u);
  // Points left or right of the text clamp to offsets 0 and 11.
  EXPECT_EQ(hit(paragraph, m.longest_line + 20, 5), 11u);
  // Between the two words, on the space's far side.
  JwRect w{};
  api.get_caret(self, paragraph, 6, &w);
  // Half a unit right of the caret before "world" still maps to offset 6.
  EXPECT_EQ(hit(paragraph, w.left + 0.5, 5), 6u);
}

TEST_F(ParagraphFunctionsTest, LayingOutAgainInANarrowWidthWrapsTheLines) {
  const std::string words = "one two three four";
  const std::uint64_t paragraph = create({{words.data(), words.size(), &regular}});
  EXPECT_EQ(metrics(paragraph).line_count, 1u);

  ASSERT_EQ(api.layout_paragraph(self, paragraph, 40), JW_OK);
  const JwParagraphMetrics wrapped = metrics(paragraph);
  EXPECT_GT(wrapped.line_count, 1u);
  EXPECT_EQ(wrapped.max_width, 40);

  JwLineMetrics second{};
  second.size = sizeof second;
  ASSERT_EQ(api.get_line_metrics(self, paragraph, 1, &second), JW_OK);
  EXPECT_GT(second.start_offset, 0u);
  EXPECT_GT(second.top, 0);
  // An index equal to line_count is one past the last line.
  EXPECT_EQ(api.get_line_metrics(self, paragraph, wrapped.line_count, &second), JW_ERROR_NOT_FOUND);

  std::size_t count = 0;
  // A null buffer with capacity 0 only reports how many rects there are; the second call fills
  // them.
  ASSERT_EQ(api.get_range_rects(self, paragraph, 0, words.size(), nullptr, 0, &count), JW_OK);
  EXPECT_EQ(count, wrapped.line_count);
  std::vector<JwRect> rects(count);
  api.get_range_rects(self, paragraph, 0, words.size(), rects.data(), rects.size(), &count);
  EXPECT_LT(rects[0].top, rects[1].top);
}

TEST_F(ParagraphFunctionsTest, UpdateKeepsTheHandleAndReleaseEndsIt) {
  const std::uint64_t paragraph = create({{"Hello", 5, &regular}});
  const JwTextSpan shorter{"Hi", 2, &regular};
  ASSERT_EQ(api.update_paragraph(self, paragraph, nullptr, &shorter, 1, unbounded), JW_OK);
  // Hitting far right returns 2, the length of "Hi", so the handle now lays out the new text.
  EXPECT_EQ(hit(paragraph, 1000, 5), 2u);
  EXPECT_NE(create({{"Other", 5, &regular}}), paragraph);

  api.release_paragraph(self, paragraph);
  JwParagraphMetrics m{};
  m.size = sizeof m;
  // After release the handle is unknown, so both reading and updating fail with not found.
  EXPECT_EQ(api.get_paragraph_metrics(self, paragraph, &m), JW_ERROR_NOT_FOUND);
  EXPECT_EQ(api.update_paragraph(self, paragraph, nullptr, &shorter, 1, unbounded),
            JW_ERROR_NOT_FOUND);
}

TEST_F(ParagraphFunctionsTest, MaxLinesWithAnEllipsisReportsTheCut) {
  JwParagraphStyle oneLine{};
  oneLine.version = JW_PARAGRAPH_STYLE_VERSION;
  oneLine.size = sizeof oneLine;
  oneLine.max_lines = 1;
  oneLine.ellipsis = "\xE2\x80\xA6";
  // The ellipsis is passed with its byte length, 3.
  oneLine.ellipsis_size = 3;
  const std::string words = "one two three four five six";
  // Width 60 with max_lines 1 forces the cut, reported by exceeded_max_lines.
  const std::uint64_t paragraph = create({{words.data(), words.size(), &regular}}, 60, &oneLine);
  const JwParagraphMetrics m = metrics(paragraph);
  EXPECT_EQ(m.line_count, 1u);
  EXPECT_EQ(m.exceeded_max_lines, 1u);
}

TEST_F(ParagraphFunctionsTest, InvalidInputCreatesNothing) {
  JwTextStyle unknownFamily = regular;
  // Family and alignment values one past the last valid one, a future style version, a zero font
  // size, a null style, null text with nonzero length and a NaN width are each rejected.
  unknownFamily.family = JW_FONT_FAMILY_MATERIAL_ICONS_OUTLINED + 1;
  JwTextStyle futureStyle = regular;
  futureStyle.version = JW_TEXT_STYLE_VERSION + 1;
  JwTextStyle noSize = regular;
  noSize.font_size = 0;
  JwParagraphStyle badAlign{};
  badAlign.version = JW_PARAGRAPH_STYLE_VERSION;
  badAlign.size = sizeof badAlign;
  badAlign.align = JW_TEXT_ALIGN_RIGHT + 1;

  EXPECT_EQ(create({{"a", 1, &unknownFamily}}), 0u);
  EXPECT_EQ(create({{"a", 1, &futureStyle}}), 0u);
  EXPECT_EQ(create({{"a", 1, &noSize}}), 0u);
  EXPECT_EQ(create({{"a", 1, nullptr}}), 0u);
  EXPECT_EQ(create({{nullptr, 3, &regular}}), 0u);
  EXPECT_EQ(create({{"a", 1, &regular}}, std::nan("")), 0u);
  EXPECT_EQ(create({{"a", 1, &regular}}, unbounded, &badAlign), 0u);
  // None of the failed calls left a paragraph behind.
  EXPECT_EQ(engine.paragraphs().size(), 0u);

  // Without text resources even valid input creates nothing.
  engine.resources = nullptr;
  EXPECT_EQ(create({{"a", 1, &regular}}), 0u);
}

}  // namespace
}  // namespace jw::engine
