/*
 * Exercises Paragraph layout through the shared text fixture: wrapping, hard breaks, max-lines
 * cutting with an ellipsis, alignment, style metrics, obscured text, font fallback, icons, and the
 * rule that queries need a current layout. Each line's content is compared as the byte range its
 * offsets cut from the source text. Widths are compared against widthOf, which lays the same text
 * out on one unlimited line.
 */
#include "platform/engine/text/paragraph.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/text/icon_names.h"
#include "tests/platform/engine/text/text_fixture.h"

namespace jw::text {
namespace {

using testing::kUnlimited;
using testing::laidOut;
using testing::resources;
using testing::widthOf;

// Cuts each line's [startOffset, endOffset) range out of the text, so trailing blanks and
// hard-break characters a line keeps show up.
std::vector<std::string> lineTexts(const Paragraph& p) {
  std::vector<std::string> out;
  for (const LineMetrics& line : p.lineMetrics()) {
    out.push_back(p.text().substr(line.startOffset, line.endOffset - line.startOffset));
  }
  return out;
}

TEST(ParagraphLayout, WrapsAtBreakOpportunitiesWithSpacesHangingAtTheLineEnd) {
  const std::string text = "The quick brown fox";
  // One pixel wider than the longer wanted line, while the assert below makes sure three words do
  // not fit, so the break must fall after "quick ".
  const float width = std::max(widthOf("The quick"), widthOf("brown fox")) + 1;
  ASSERT_GT(widthOf("The quick brown"), width);
  const Paragraph p = laidOut(text, width);
  EXPECT_EQ(lineTexts(p), (std::vector<std::string>{"The quick ", "brown fox"}));
  const std::vector<LineMetrics> lines = p.lineMetrics();
  // The trailing blank hangs: it stays in the line's text but not in its width.
  EXPECT_NEAR(lines[0].width, widthOf("The quick"), 0.01f);
  EXPECT_FLOAT_EQ(lines[1].top, lines[0].height);
  EXPECT_FLOAT_EQ(p.height(), lines[0].height + lines[1].height);
  EXPECT_FLOAT_EQ(p.longestLine(), std::max(lines[0].width, lines[1].width));
  EXPECT_FALSE(p.didExceedMaxLines());
}

TEST(ParagraphLayout, KeepsATimeOfDayTogetherAndCutsAWordTooLongForAnyLine) {
  const Paragraph time = laidOut("at 3:05\u202FPM", widthOf("3:05\u202FPM") + 1);
  EXPECT_EQ(lineTexts(time), (std::vector<std::string>{"at ", "3:05\u202FPM"}));

  // Half a pixel over four m's, so each line takes exactly four and two are left; the word has no
  // break opportunity, so width alone cuts it.
  const float width = widthOf("mmmm") + 0.5f;
  const Paragraph word = laidOut("mmmmmmmmmm", width);
  EXPECT_EQ(lineTexts(word), (std::vector<std::string>{"mmmm", "mmmm", "mm"}));
  // A line always takes one character, however narrow.
  EXPECT_EQ(laidOut("ab", 1).lineMetrics().size(), 2u);
}

TEST(ParagraphLayout, HardBreaksEndLinesAndAnEmptyLineKeepsItsHeight) {
  const struct {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\n\nb", {"a\n", "\n", "b"}}, {"a\r\nb", {"a\r\n", "b"}}, {"a\n", {"a\n", ""}}, {"", {""}},
      {"x\u2028y", {"x\u2028", "y"}},
  };
  // The height of one line; each case must be that many lines tall, counting the empty line after
  // a final newline and the one empty line of an empty text.
  const float lineHeight = laidOut("a", kUnlimited).height();
  ASSERT_GT(lineHeight, 0);
  for (const auto& c : cases) {
    const Paragraph p = laidOut(c.text, kUnlimited);
    EXPECT_EQ(lineTexts(p), c.lines) << c.text;
    EXPECT_FLOAT_EQ(p.height(), lineHeight * c.lines.size()) << c.text;
  }
}

TEST(ParagraphLayout, MaxLinesCutsTheTextWithAnEllipsisThatFits) {
  const std::string text = "one two three four five six seven eight nine ten";
  const float width = widthOf("one two three") + 1;
  ParagraphStyle style;
  style.maxLines = 2;
  style.ellipsis = "\u2026";
  const Paragraph p = laidOut(text, width, {}, style);
  EXPECT_TRUE(p.didExceedMaxLines());
  const std::vector<std::string> lines = lineTexts(p);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "one two three ");
  // The last line is cut where the ellipsis still fits, inside a word if need be.
  const std::string kept = lines[1];
  // The second line starts at byte 14, just after "one two three " (3+1+3+1+5+1 bytes).
  EXPECT_EQ(text.substr(14, kept.size()), kept);
  EXPECT_NEAR(p.lineMetrics()[1].width, widthOf(kept + "\u2026"), 0.5f);
  EXPECT_LE(p.lineMetrics()[1].width, width);
  // Grows the kept prefix by one character, skipping blanks, to show that one more visible
  // character plus the ellipsis would not fit.
  std::size_t longer = kept.size() + 1;
  while (text[14 + longer - 1] == ' ') {
    ++longer;
  }
  EXPECT_GT(widthOf(text.substr(14, longer) + "\u2026"), width);

  ParagraphStyle silent;
  silent.maxLines = 1;
  // Without an ellipsis the text is just cut after the last whole line, yet the paragraph still
  // reports lines were dropped.
  const Paragraph cut = laidOut(text, width, {}, silent);
  EXPECT_EQ(lineTexts(cut), (std::vector<std::string>{"one two three "}));
  EXPECT_TRUE(cut.didExceedMaxLines());

  EXPECT_FALSE(laidOut("one", width, {}, style).didExceedMaxLines());
}

TEST(ParagraphLayout, SingleLineEllipsisStopsAtAHardBreak) {
  ParagraphStyle style;
  style.maxLines = 1;
  style.ellipsis = "\u2026";
  const Paragraph p = laidOut("Groceries\nmilk", 500, {}, style);
  EXPECT_EQ(lineTexts(p), (std::vector<std::string>{"Groceries"}));
  // The newline is not in the line's text, but the ellipsis is drawn after "Groceries", as the
  // width shows.
  EXPECT_NEAR(p.longestLine(), widthOf("Groceries\u2026"), 0.5f);

  // No blank before the ellipsis, though one would fit.
  const Paragraph cut =
      laidOut("Remove from pipeline", widthOf("Remove from\u2026") + 4, {}, style);
  EXPECT_EQ(lineTexts(cut), (std::vector<std::string>{"Remove from"}));
}

TEST(ParagraphLayout, AlignmentPlacesEachLineInTheWidth) {
  const float width = 300;
  const float line = widthOf("Drop here");
  const struct {
    TextAlign align;
    float left;
  } cases[] = {{TextAlign::left, 0},
               {TextAlign::center, (width - line) / 2},
               {TextAlign::right, width - line}};
  for (const auto& c : cases) {
    ParagraphStyle style;
    style.align = c.align;
    EXPECT_NEAR(laidOut("Drop here", width, {}, style).lineMetrics()[0].left, c.left, 0.01f);
  }
}

TEST(ParagraphLayout, StylesChangeTheMetrics) {
  const std::string text = "Pipeline stage";
  const float regular = widthOf(text);
  TextStyle big;
  big.fontSize = 28;
  EXPECT_NEAR(widthOf(text, big), 2 * regular, 0.05f);
  TextStyle bold;
  bold.weight = FontWeight::bold;
  EXPECT_GT(widthOf(text, bold), regular);
  TextStyle spaced;
  spaced.letterSpacing = 0.5f;
  // Letter spacing is added once per character: "Pipeline stage" has 14, so 0.5 adds 7.
  EXPECT_NEAR(widthOf(text, spaced), regular + 0.5f * text.size(), 0.01f);
  TextStyle tall;
  tall.lineHeight = 20;
  EXPECT_FLOAT_EQ(laidOut(text, kUnlimited, tall).height(), 20);
  // A line is as tall as its tallest run.
  Paragraph mixed(resources());
  mixed.addText("small ", {});
  mixed.addText("BIG", big);
  mixed.layout(kUnlimited);
  EXPECT_FLOAT_EQ(mixed.height(), laidOut("BIG", kUnlimited, big).height());
}

TEST(ParagraphLayout, ObscuredTextShowsOneBulletPerCharacterOverTheRealOffsets) {
  ParagraphStyle style;
  style.obscured = true;
  const std::string password = "p\u00E4ss w";  // 6 characters, 7 bytes
  const Paragraph p = laidOut(password, kUnlimited, {}, style);
  const float bullet = widthOf("\u2022");
  EXPECT_NEAR(p.longestLine(), 6 * bullet, 0.01f);
  EXPECT_NEAR(p.caretAt(3).x, 2 * bullet, 0.01f);
  // A point 2.4 bullets in is nearest the boundary after two bullets, which is byte 3.
  EXPECT_EQ(p.offsetAt({2.4f * bullet, 1}), 3u);
  // No breaking at the blank: bullets do not show where the words are.
  EXPECT_EQ(laidOut(password, 4.5f * bullet, {}, style).lineMetrics()[0].endOffset, 5u);
}

TEST(ParagraphLayout, CharactersRobotoLacksComeFromTheFallbackFont) {
  const FontCollection& fonts = resources()->fonts;
  const Font& roboto = fonts.face(FontFamily::text, FontWeight::regular, false);
  EXPECT_EQ(fonts.resolve(U'a', roboto).font, &roboto);
  const ResolvedGlyph hebrew = fonts.resolve(U'\u05D0', roboto);
  EXPECT_EQ(hebrew.font, &fonts.fallback());
  EXPECT_NE(hebrew.glyph, 0u);
  EXPECT_NEAR(widthOf("\u05D0"), fonts.fallback().advance(hebrew.glyph) * 14, 0.01f);
  // A code point neither face covers resolves to glyph 0.
  EXPECT_EQ(fonts.resolve(U'\U0010FFFD', roboto).glyph, 0u);
}

TEST(ParagraphLayout, IconsAreOneEmSquare) {
  Paragraph p(resources());
  TextStyle style;
  style.fontSize = 24;
  p.addIcon(icons::push_pin, style);
  p.addIcon(icons::folder_outlined, style);
  p.layout(kUnlimited);
  // Two 24-point icons, each a 24 by 24 square: 48 wide, 24 tall.
  EXPECT_FLOAT_EQ(p.longestLine(), 48);
  EXPECT_FLOAT_EQ(p.height(), 24);
  EXPECT_EQ(icons::push_pin_outlined.codePoint, icons::push_pin.codePoint);
  EXPECT_EQ(icons::push_pin_outlined.style, IconStyle::outlined);
  EXPECT_EQ(icons::delete_.style, IconStyle::regular);
}

TEST(ParagraphLayout, UseBeforeLayoutIsAnError) {
  Paragraph p(resources());
  p.addText("x", {});
  EXPECT_THROW(p.height(), std::logic_error);
  p.layout(100);
  p.addText("y", {});
  // Adding text after layout makes the layout stale, so caretAt throws as well.
  EXPECT_THROW(p.caretAt(0), std::logic_error);
}

TEST(TextResources, ADataFolderWithoutTheFilesIsReported) {
  try {
    // The assets folder exists but lacks the fonts; the error must name the missing file.
    TextResources::load(std::filesystem::path(JW_TEST_DATA_DIR) / "assets");
    FAIL() << "loaded from a folder without fonts";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("Roboto-Regular.ttf"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace jw::text
