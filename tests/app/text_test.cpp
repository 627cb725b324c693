#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "text/lower_case.h"
#include "text/lower_case_finder.h"
#include "text/trim.h"
#include "text/utf8.h"

namespace jotwell {
namespace {

std::string utf8Of(char32_t c) {
  char buffer[4];
  return std::string(buffer, utf8::encode(c, buffer));
}

TEST(TrimTest, RemovesExactlyTheWhiteSpaceSetAtBothEnds) {
  const char32_t spaces[] = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,
                             0x85,   0xA0,   0x1680, 0x2000, 0x2005, 0x200A,
                             0x2028, 0x2029, 0x202F, 0x205F, 0x3000, 0xFEFF};
  for (char32_t c : spaces) {
    SCOPED_TRACE(static_cast<unsigned>(c));
    const std::string s = utf8Of(c);
    EXPECT_EQ(trim(s + s + "a " + s + "b" + s), "a " + s + "b");
  }
  // Look-alikes that are not in the set stay.
  const char32_t kept[] = {0x08, 0x0E, 0x1F, 0x180E, 0x200B, 0x2060, 0x00AD};
  for (char32_t c : kept) {
    SCOPED_TRACE(static_cast<unsigned>(c));
    const std::string s = utf8Of(c);
    EXPECT_EQ(trim(" " + s + "x" + s + " "), s + "x" + s);
  }
}

TEST(TrimTest, HandlesBlankAndIllFormedText) {
  EXPECT_EQ(trim(""), "");
  EXPECT_EQ(trim(" \t\r\n\u3000 "), "");
  EXPECT_EQ(trim(" \xC2 "), "\xC2");              // a lead byte without its continuation
  EXPECT_EQ(trim("\xA0 x \xA0"), "\xA0 x \xA0");  // a continuation byte is no U+00A0
  EXPECT_EQ(trim("\u00A0\x80"), "\x80");
}

TEST(LowerCaseTest, MapsCodePointByCodePoint) {
  const std::pair<const char*, const char*> cases[] = {
      {"Hello, WORLD @[`{ AZ", "hello, world @[`{ az"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "abcdefghijklmnopqrstuvwxyz0123456789"},
      {"ÄÖÜ STRAßE", "äöü straße"},  // ß has no simple lower-case mapping to change
      {"ΣΑΣ", "σασ"},                // no final-sigma rule: one mapping per character
      {"İstanbul", "istanbul"},      // U+0130 maps to plain i
      {"\u212A\u212B", "kå"},        // Kelvin and Angstrom signs
      {"ǅ Ǆ", "ǆ ǆ"},                // title case and upper case digraphs
      {"ПРИВЕТ мир", "привет мир"},
      {"\U00010400\U0001E900", "\U00010428\U0001E922"},  // Deseret, Adlam
      {"AB\xFF"
       "CD\xC3"
       "EF",
       "ab\xFF"
       "cd\xC3"
       "ef"},  // ill-formed bytes stay
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(toLowerCase(text), expected);
    LowerCaseBuffer buffer;
    EXPECT_EQ(buffer.lower(text), expected);
  }
}

// The generated table against the character data it was made from, for every code point.
TEST(LowerCaseTest, FollowsTheUnicodeCharacterData) {
  std::ifstream data(JW_UNICODE_DATA);
  ASSERT_TRUE(data) << JW_UNICODE_DATA;
  std::map<char32_t, char32_t> mapping;
  for (std::string line; std::getline(data, line);) {
    std::stringstream fields(line);
    std::string field[14];
    for (auto& f : field) {
      std::getline(fields, f, ';');
    }
    if (!field[13].empty()) {
      mapping[std::stoul(field[0], nullptr, 16)] = std::stoul(field[13], nullptr, 16);
    }
  }
  ASSERT_GT(mapping.size(), 1000u);
  for (char32_t c = 0; c < 0x110000; ++c) {
    const auto found = mapping.find(c);
    const char32_t expected = found == mapping.end() ? c : found->second;
    ASSERT_EQ(toLowerCase(c), expected) << std::hex << static_cast<unsigned>(c);
  }
}

// The finder takes short cuts for ASCII; it must agree with lowering the whole text and searching
// it, also for characters that lower-case into ASCII (U+0130, U+212A) and for ill-formed bytes.
TEST(LowerCaseFinderTest, AgreesWithSearchingTheLoweredText) {
  const std::string pieces[] = {"a", "A",    "b",      "K",      "k",      "\u212A",
                                "i", "I",    "\u0130", "\u00E9", "\u00C9", "\u00DF",
                                " ", "\xFF", "\xC3",   "xyz",    "XYZ"};
  std::mt19937 random(7);
  const auto text = [&](std::size_t maxPieces) {
    std::string made;
    const std::size_t count = std::uniform_int_distribution<std::size_t>(0, maxPieces)(random);
    for (std::size_t i = 0; i < count; ++i) {
      made += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
    }
    return made;
  };
  int found = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string needle = toLowerCase(text(4));
    if (needle.empty()) {
      continue;
    }
    LowerCaseFinder finder(needle);
    for (int t = 0; t < 5; ++t) {
      const std::string haystack = text(40);
      const bool expected = toLowerCase(haystack).find(needle) != std::string::npos;
      ASSERT_EQ(finder.foundIn(haystack), expected)
          << "needle \"" << needle << "\" in \"" << haystack << '"';
      found += expected;
    }
  }
  EXPECT_GT(found, 1000);  // the cases exercise both outcomes
}

// The finder scans ASCII needles in blocks of sixteen positions, with short texts, block edges,
// needles longer than a block and text beyond ASCII each handled apart: every piece is placed at
// every position of texts of every length up to five blocks.
TEST(LowerCaseFinderTest, AgreesAtEveryPlaceInTexts) {
  const std::string needles[] = {"k",
                                 "kx",
                                 "[k]",
                                 "kettle",
                                 "kettle and bottle",
                                 "kettle and bottles",
                                 "kettle and bottles of ink"};
  for (const std::string& needle : needles) {
    std::string capitals = needle;
    std::string flipped = needle;  // each byte with bit 0x20 flipped: '[' becomes '{'
    for (std::size_t i = 0; i < needle.size(); ++i) {
      capitals[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(needle[i])));
      flipped[i] = static_cast<char>(needle[i] ^ 0x20);
    }
    // Lower-case to the needle: a Kelvin sign for its first or its last k.
    const std::string kelvin = "\u212A" + needle.substr(1);
    const std::string kelvinLast = capitals.substr(0, capitals.rfind('K')) + "\u212A" +
                                   capitals.substr(capitals.rfind('K') + 1);
    const std::string pieces[] = {capitals,
                                  flipped,
                                  kelvin,
                                  kelvinLast,
                                  "\u00E9" + capitals,
                                  capitals.substr(0, capitals.size() - 1),  // one short
                                  "\u00C9",
                                  "\xFF"};
    LowerCaseFinder finder(needle);
    for (std::size_t length = 0; length <= 80; ++length) {
      const std::string filler(length, 'x');
      for (std::size_t at = 0; at <= length; ++at) {
        for (const std::string& piece : pieces) {
          const std::string text = filler.substr(0, at) + piece + filler.substr(at);
          const bool expected = toLowerCase(text).find(needle) != std::string::npos;
          ASSERT_EQ(finder.foundIn(text), expected)
              << "needle \"" << needle << "\" in \"" << text << '"';
        }
      }
    }
  }
}

}  // namespace
}  // namespace jotwell
