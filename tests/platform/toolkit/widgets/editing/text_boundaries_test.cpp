/*
 * Checks the text boundary functions against the Unicode Character Database's grapheme and word
 * break test files, walking every case both ways, then against hand-made cases for cluster counts
 * and prefixes, word moves, wordAt and code point flooring. All offsets are byte offsets into
 * UTF-8 strings.
 */
#include "platform/toolkit/widgets/editing/text_boundaries.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/toolkit/foundation/utf8_encoding.h"
#include "platform/toolkit/widgets/editing/utf8_offsets.h"

namespace jw::ui {
namespace {

namespace tb = text_boundaries;

// One test line: the line as read minus its comment, the UTF-8 text it spells, and the expected
// breaks.
struct Case {
  std::string line;
  std::string text;
  std::vector<std::size_t> boundaries;  // byte offsets, 0 and the end included
};

// Reads a file of the Unicode Character Database's segmentation tests: "÷ 0041 × 0308 ÷".
std::vector<Case> readCases(const std::string& name) {
  std::ifstream in(std::string(JW_UNICODE_TEST_DIR) + "/" + name);
  EXPECT_TRUE(in) << name;
  std::vector<Case> cases;
  std::string line;
  while (std::getline(in, line)) {
    // Everything from '#' on is commentary; lines left with no code points are skipped below.
    const std::string body = line.substr(0, line.find('#'));
    std::istringstream words(body);
    Case c{body, {}, {}};
    std::string word;
    while (words >> word) {
      // One marker word records a boundary at the text's current byte length, the other marker is
      // skipped, and any other word is a hexadecimal code point appended as UTF-8.
      if (word == "\xC3\xB7") {
        c.boundaries.push_back(c.text.size());
      } else if (word != "\xC3\x97") {
        c.text += utf8::encode(static_cast<char32_t>(std::stoul(word, nullptr, 16)));
      }
    }
    if (!c.text.empty()) {
      cases.push_back(std::move(c));
    }
  }
  return cases;
}

template <class Next, class Previous>
void expectConformance(const std::vector<Case>& cases, Next next, Previous previous) {
  // Guards against a missing or short file, where the loop below would pass with little or nothing
  // checked.
  ASSERT_GT(cases.size(), 500u);
  for (const Case& c : cases) {
    std::vector<std::size_t> forward{0};
    // Steps from 0 to the end with next, then from the end to 0 with previous; both lists, ends
    // included, must match the file.
    while (forward.back() < c.text.size()) {
      forward.push_back(next(c.text, forward.back()));
    }
    EXPECT_EQ(forward, c.boundaries) << c.line;
    std::vector<std::size_t> backward{c.text.size()};
    while (backward.front() > 0) {
      backward.insert(backward.begin(), previous(c.text, backward.front()));
    }
    EXPECT_EQ(backward, c.boundaries) << c.line;
  }
}

TEST(TextBoundaries, FollowTheUnicodeGraphemeClusterTests) {
  expectConformance(readCases("GraphemeBreakTest.txt"), tb::nextGrapheme, tb::previousGrapheme);
}

TEST(TextBoundaries, FollowTheUnicodeWordTests) {
  expectConformance(readCases("WordBreakTest.txt"), tb::nextWordBoundary, tb::previousWordBoundary);
}

TEST(TextBoundaries, ClusterCountsAndPrefixes) {
  const std::string flagAndFamily = "\U0001F1E9\U0001F1EA\U0001F468\u200D\U0001F469e\u0301";
  EXPECT_EQ(tb::graphemeCount(flagAndFamily), 3u);
  // The first cluster is two 4-byte code points, 8 bytes; the second joins two 4-byte code points
  // with the 3-byte U+200D, 11 bytes; the third is e with a 2-byte mark. Asking for 9 of the 3
  // clusters gives the whole string.
  EXPECT_EQ(tb::graphemePrefix(flagAndFamily, 1), 8u);
  EXPECT_EQ(tb::graphemePrefix(flagAndFamily, 2), 8u + 11u);
  EXPECT_EQ(tb::graphemePrefix(flagAndFamily, 9), flagAndFamily.size());
  // CR LF forms one cluster, so a, CR LF and b make 3.
  EXPECT_EQ(tb::graphemeCount("a\r\nb"), 3u);
  EXPECT_EQ(tb::graphemeCount(""), 0u);
}

TEST(TextBoundaries, WordMovesAndWordAt) {
  const std::string text = "can't  3.5 kg,\n  next";
  const struct {
    std::size_t from;
    std::size_t next;
    std::size_t previous;
  } moves[] = {
      {0, 7, 0},     // over "can't" and the blanks to "3.5"
      {3, 7, 0},     // from inside a word
      {7, 11, 0},    // "3.5" is one word
      {11, 13, 7},   // "," is a piece of its own
      {13, 17, 11},  // the line break and the blanks count as blanks
      {17, 21, 13}, {21, 21, 17},
  };
  for (const auto& m : moves) {
    EXPECT_EQ(tb::nextWordStart(text, m.from), m.next) << m.from;
    EXPECT_EQ(tb::previousWordStart(text, m.from), m.previous) << m.from;
  }
  EXPECT_EQ(tb::wordAt(text, 2), (TextRange{0, 5}));
  EXPECT_EQ(tb::wordAt(text, 5), (TextRange{5, 7}));  // the run of blanks
  EXPECT_EQ(tb::wordAt(text, 21), (TextRange{17, 21}));
  EXPECT_EQ(tb::wordAt("", 0), (TextRange{0, 0}));
  EXPECT_EQ(tb::nextWordStart("   ", 0), 3u);
  EXPECT_EQ(tb::previousWordStart("  \n ", 4), 0u);
}

TEST(TextBoundaries, OffsetsNeverSplitACodePoint) {
  const std::string text = "a\u00E9\U0001F600";  // 1 + 2 + 4 bytes
  // The index is the byte offset: 2 lies inside the 2-byte code point at 1, 4 to 6 inside the
  // 4-byte one at 3, and 8, past the end, floors to the length 7.
  const std::size_t floors[] = {0, 1, 1, 3, 3, 3, 3, 7, 7};
  for (std::size_t offset = 0; offset < std::size(floors); ++offset) {
    EXPECT_EQ(utf8::floorToCodePoint(text, offset), floors[offset]) << offset;
  }
  EXPECT_EQ(tb::nextGrapheme(text, 2), 3u);
  EXPECT_EQ(tb::previousGrapheme(text, 5), 1u);
  // Ill-formed bytes are units of their own.
  const std::string broken = "a\x80\xE2\x82z";
  EXPECT_EQ(utf8::codePointCount(broken), 5u);
  EXPECT_EQ(utf8::previousCodePoint(broken, 4), 3u);
  // The three bytes that form no complete sequence each count as one unit beside a and z, giving
  // 5.
  EXPECT_EQ(tb::graphemeCount(broken), 5u);
}

}  // namespace
}  // namespace jw::ui
