/*
 * Tests the UTF-8 helpers. decodeUtf8 reads one code point at an offset and reports how many bytes
 * it used. appendUtf8 encodes one code point. codePointBoundaryAtOrBefore moves a byte offset back
 * to the start of a code point.
 */
#include "platform/engine/text/utf8.h"

#include <gtest/gtest.h>

namespace jw::text {
namespace {

struct DecodeCase {
  const char* name;
  std::string bytes;
  char32_t codePoint;
  std::size_t length;
};

TEST(Utf8, DecodesWellFormedAndReplacesMalformedSequencesByteByByte) {
  // Every malformed case decodes as U+FFFD with length 1, so decoding resumes at the next byte;
  // "\xE2a" gives U+FFFD and leaves the 'a' to be read on its own.
  const DecodeCase cases[] = {
      {"ascii", "a", U'a', 1},
      {"two bytes", "\xC3\xA9", U'\u00E9', 2},
      {"narrow no-break space", "\xE2\x80\xAF", U'\u202F', 3},
      {"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4},
      {"lone continuation", "\x80", U'\uFFFD', 1},
      {"truncated", "\xE2\x80", U'\uFFFD', 1},
      {"overlong slash", "\xC0\xAF", U'\uFFFD', 1},
      {"encoded surrogate", "\xED\xA0\x80", U'\uFFFD', 1},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", U'\uFFFD', 1},
      {"broken by ascii",
       "\xE2"
       "a",
       U'\uFFFD', 1},
  };
  for (const DecodeCase& c : cases) {
    const DecodedCodePoint d = decodeUtf8(c.bytes, 0);
    EXPECT_EQ(d.codePoint, c.codePoint) << c.name;
    EXPECT_EQ(d.length, c.length) << c.name;
  }
}

TEST(Utf8, EncodingRoundTripsAndReplacesWhatUtf8CannotHold) {
  for (const char32_t c : {U'a', U'\u00E9', U'\u2026', U'\U0001F600'}) {
    std::string s;
    appendUtf8(s, c);
    EXPECT_EQ(decodeUtf8(s, 0).codePoint, c);
    EXPECT_EQ(decodeUtf8(s, 0).length, s.size());
  }
  std::string s;
  // A lone surrogate has no UTF-8 form, so the replacement character's three bytes are appended.
  appendUtf8(s, 0xD800);
  EXPECT_EQ(s, "\xEF\xBF\xBD");
}

TEST(Utf8, BoundaryMovesBackToTheStartOfTheCodePoint) {
  const std::string text =
      "a\xE2\x80\xAF"
      "b\x80";
  EXPECT_EQ(codePointBoundaryAtOrBefore(text, 0), 0u);
  EXPECT_EQ(codePointBoundaryAtOrBefore(text, 2), 1u);
  EXPECT_EQ(codePointBoundaryAtOrBefore(text, 3), 1u);
  EXPECT_EQ(codePointBoundaryAtOrBefore(text, 4), 4u);
  // A stray continuation byte is a code point of its own.
  EXPECT_EQ(codePointBoundaryAtOrBefore(text, 5), 5u);
  // An offset past the end clamps to the text's size.
  EXPECT_EQ(codePointBoundaryAtOrBefore(text, 99), text.size());
}

}  // namespace
}  // namespace jw::text
