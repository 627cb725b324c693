/*
 * Tests UnicodeData loaded from the test data file. The tests cover the line-break class and
 * east-asian-wide flag it resolves per code point, and its simple case mappings on strings and
 * single code points. They also check that it refuses data that is empty, cut short, altered or
 * padded. The file is loaded once and shared through data().
 */
#include "platform/engine/text/unicode_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace jw::text {
namespace {

const std::filesystem::path kDataFile = std::filesystem::path(JW_TEST_DATA_DIR) / "icudtl.dat";

const UnicodeData& data() {
  static const UnicodeData loaded = UnicodeData::load(kDataFile);
  return loaded;
}

TEST(UnicodeData, LineBreakClassesAreResolvedForTheBreakingRules) {
  using C = LineBreakClass;
  const struct {
    char32_t codePoint;
    C expected;
    bool wide;
  } cases[] = {
      {U'a', C::AL, false},          {U' ', C::SP, false},      {U'\n', C::LF, false},
      {U'\u202F', C::GL, false},     {U'\u00A0', C::GL, false}, {U'(', C::OP, false},
      {U'\uFF08', C::OP, true},      {U'\u4E00', C::ID, false}, {U'-', C::HY, false},
      {U'\u2026', C::IN, false},     {U'\u05D0', C::HL, false}, {U'\U0001F600', C::ID, false},
      {U'\u0E01', C::AL, false},      // SA letter -> AL
      {U'\u0E31', C::CM, false},      // SA combining mark -> CM
      {U'\u3041', C::NS, false},      // CJ -> NS
      {U'\u00B1', C::PR, false},      // in the table as PR, not an ambiguous default
      {U'\U0010FFFF', C::AL, false},  // unassigned -> AL
      {U'\U0001FAFF', C::EB, false},  // unassigned pictograph -> EB
  };
  for (const auto& c : cases) {
    const LineBreakProperty p = data().lineBreak(c.codePoint);
    EXPECT_EQ(p.lineBreakClass, c.expected) << std::hex << static_cast<std::uint32_t>(c.codePoint);
    EXPECT_EQ(p.eastAsianWide, c.wide) << std::hex << static_cast<std::uint32_t>(c.codePoint);
  }
}

TEST(UnicodeData, SimpleCaseMappings) {
  EXPECT_EQ(data().toUpper("Account"), "ACCOUNT");
  EXPECT_EQ(data().toLower("ÄÖÜ Σ"), "äöü σ");
  // Simple mappings only: no mapping grows the text.
  EXPECT_EQ(data().toUpper("straße"), "STRAßE");
  EXPECT_EQ(data().toUpper(U'\u01C6'), U'\u01C4');
  EXPECT_EQ(data().toLower(U'\U00010400'), U'\U00010428');
  EXPECT_EQ(data().toUpper(U'1'), U'1');
  // "\xFF" is not UTF-8, so it comes back as the three bytes of U+FFFD instead of passing through.
  EXPECT_EQ(data().toUpper("a\xFF"), "A\xEF\xBF\xBD");
}

TEST(UnicodeData, RejectsFilesThatAreNotWhole) {
  std::ifstream in(kDataFile, std::ios::binary);
  const std::vector<std::uint8_t> good{std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>()};
  ASSERT_GT(good.size(), 100u);
  std::vector<std::vector<std::uint8_t>> bad;
  bad.emplace_back();
  // The bad inputs are: empty, the first half, a changed first byte, one flipped bit in a class
  // name, and one extra byte at the end. Each must be refused with runtime_error, the extra byte
  // too, so the size must match exactly.
  bad.emplace_back(good.begin(), good.begin() + good.size() / 2);
  bad.push_back(good);
  bad.back()[0] = 'X';
  bad.push_back(good);
  bad.back()[12] ^= 1;  // a letter of the class names
  bad.push_back(good);
  bad.back().push_back(0);
  for (std::size_t i = 0; i < bad.size(); ++i) {
    EXPECT_THROW(UnicodeData::fromBytes(bad[i]), std::runtime_error) << i;
  }
  // A missing file is a runtime_error as well, not an empty table.
  EXPECT_THROW(UnicodeData::load(kDataFile.parent_path() / "missing.dat"), std::runtime_error);
}

}  // namespace
}  // namespace jw::text
