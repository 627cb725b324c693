#include "platform/engine/text/line_breaker.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/engine/text/unicode_data.h"

namespace jw::text {
namespace {

const UnicodeData& data() {
  static const UnicodeData loaded =
      UnicodeData::load(std::filesystem::path(JW_TEST_DATA_DIR) / "icudtl.dat");
  return loaded;
}

std::vector<BreakOpportunity> breaksOf(const std::u32string& text) {
  std::vector<LineBreakProperty> properties;
  for (const char32_t c : text) {
    properties.push_back(data().lineBreak(c));
  }
  return findLineBreaks(properties);
}

// "÷" for an opportunity, "!" for a mandatory one, "×" for none, between the code points.
std::string render(const std::u32string& text) {
  const std::vector<BreakOpportunity> breaks = breaksOf(text);
  std::string out;
  for (std::size_t i = 1; i < breaks.size(); ++i) {
    out += breaks[i] == BreakOpportunity::none      ? "×"
           : breaks[i] == BreakOpportunity::allowed ? "÷"
                                                    : "!";
  }
  return out;
}

TEST(LineBreaker, TextsThisApplicationShows) {
  const struct {
    std::u32string text;
    std::string expected;
  } cases[] = {
      {U"ab cd", "××÷×!"},
      {U"3:05\u202FPM", "××××××!"},   // no break inside a time of day
      {U"to-do list", "××÷××÷×××!"},  // after the hyphen and the space
      {U"a\nb", "×!!"},
      {U"a\r\nb", "××!!"},
      {U"(note)", "×××××!"},
      {U"Jan 5, 2030", "×××÷××÷×××!"},
      {U"\u4E00\u4E8C", "÷!"},
      {U"x \u00A0y", "×÷×!"},  // a space allows a break before a no-break space
  };
  for (const auto& c : cases) {
    EXPECT_EQ(render(c.text), c.expected);
  }
  EXPECT_EQ(breaksOf(U"").size(), 1u);
}

// The Unicode Character Database's own test of the algorithm, with the classes read through the
// engine's data file.
TEST(LineBreaker, PassesTheUnicodeConformanceTest) {
  std::ifstream in(JW_LINE_BREAK_TEST_FILE);
  ASSERT_TRUE(in) << JW_LINE_BREAK_TEST_FILE;
  std::string line;
  int cases = 0;
  int failures = 0;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    if (line.empty()) {
      continue;
    }
    std::istringstream fields(line);
    std::string token;
    std::u32string text;
    std::vector<bool> expected;
    while (fields >> token) {
      if (token == "\xC3\xB7") {
        expected.push_back(true);
      } else if (token == "\xC3\x97") {
        expected.push_back(false);
      } else {
        text += static_cast<char32_t>(std::stoul(token, nullptr, 16));
      }
    }
    ASSERT_EQ(expected.size(), text.size() + 1) << line;
    const std::vector<BreakOpportunity> actual = breaksOf(text);
    ++cases;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if ((actual[i] != BreakOpportunity::none) != expected[i]) {
        ++failures;
        ADD_FAILURE() << "at " << i << ": " << line;
        break;
      }
    }
    if (failures > 20) {
      break;
    }
  }
  EXPECT_GT(cases, 7000);
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace jw::text
