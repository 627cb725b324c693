/*
 * Checks the host's Windows helpers: wide-to-UTF-8 conversion, splitting a command line into the
 * arguments after the program name, DPI scaling of window lengths, and reading the title bar's
 * dark mode from the user's theme setting in the registry. TitleBarTest saves the setting in its
 * constructor and puts it back or removes it in its destructor, so each test may change it freely.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "window_rules.h"

namespace {

using ::testing::ElementsAreArray;

TEST(WideToUtf8Test, ConvertsValidTextAndEmptiesWhatCannotBe) {
  struct Case {
    const wchar_t* wide;
    std::string utf8;
  };
  // Lone surrogates: a high one followed by an ordinary letter, and a low one on its own; neither
  // forms a code point.
  const wchar_t unpairedHigh[] = {L'a', 0xD83D, L'b', 0};
  const wchar_t unpairedLow[] = {0xDE00, 0};
  const wchar_t pair[] = {0xD83D, 0xDE00, 0};
  // A failed conversion empties the whole result rather than replacing only the bad unit.
  const Case cases[] = {
      {nullptr, ""},
      {L"", ""},
      {L"plain", "plain"},
      {L"caf\u00E9 \u6771\u4EAC", "caf\xC3\xA9 \xE6\x9D\xB1\xE4\xBA\xAC"},
      {pair, "\xF0\x9F\x98\x80"},
      {unpairedHigh, ""},
      {unpairedLow, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(WideToUtf8(c.wide), c.utf8);
  }
}

TEST(CommandLineTest, ArgumentsFollowTheProgramNameInOrder) {
  struct Case {
    std::wstring line;
    std::vector<std::string> arguments;
  };
  // A lone high surrogate as its own argument becomes an empty argument in its place, while its
  // neighbours convert normally.
  const std::wstring unpaired = std::wstring(L"jotwell.exe x ") + wchar_t(0xD800) + L" y";
  const std::vector<Case> cases = {
      {L"jotwell.exe", {}},
      {L"\"C:\\Program Files\\Jotwell\\jotwell.exe\"", {}},
      {L"jotwell.exe one \"two words\"", {"one", "two words"}},
      {L"jotwell.exe \"\" last", {"", "last"}},
      {unpaired, {"x", "", "y"}},
      {L"jotwell.exe caf\u00E9", {"caf\xC3\xA9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.line.c_str()));
    EXPECT_THAT(ArgumentsOfCommandLine(c.line.c_str()), ElementsAreArray(c.arguments));
  }
  // This very process was started with the test framework's own arguments: never the name.
  const std::vector<std::string> own = CollectCommandLineArguments();
  for (const std::string& argument : own) {
    EXPECT_EQ(argument.find("host_tests"), std::string::npos) << argument;
  }
}

TEST(DpiScalingTest, LengthsAreScaledAndTruncated) {
  struct Case {
    unsigned dpi;
    int x, y, width, height;
  };
  const Case cases[] = {
      {96, 10, 10, 1280, 720},
      {120, 12, 12, 1600, 900},  // 12.5 truncated to 12
      {144, 15, 15, 1920, 1080},
      {168, 17, 17, 2240, 1260},  // 17.5 truncated to 17
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    // 96 DPI is the unscaled baseline, so the scale is dpi divided by 96.
    const double scale = c.dpi / 96.0;
    EXPECT_EQ(ScaleForDpi(10, scale), c.x);
    EXPECT_EQ(ScaleForDpi(10, scale), c.y);
    EXPECT_EQ(ScaleForDpi(1280, scale), c.width);
    EXPECT_EQ(ScaleForDpi(720, scale), c.height);
  }
  EXPECT_EQ(ScaleForDpi(-10, 1.25), -12);  // toward zero, not down
}

// Runs against the test prefix's own registry; the value is put back as it was.
class TitleBarTest : public ::testing::Test {
 protected:
  static constexpr const wchar_t* kKey =
      L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

  TitleBarTest() {
    DWORD value = 0;
    DWORD size = sizeof value;
    // If the value is absent, saved_ stays empty and the destructor only deletes.
    if (RegGetValueW(HKEY_CURRENT_USER, kKey, L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr,
                     &value, &size) == ERROR_SUCCESS) {
      saved_ = value;
    }
  }
  ~TitleBarTest() override {
    // Deleting first clears any value of another type that a test wrote, before the saved DWORD
    // goes back.
    remove();
    if (saved_) {
      set(*saved_);
    }
  }

  static void set(DWORD value) {
    // ASSERT inside a void helper returns only from the helper, so the test itself carries on
    // after a failed write.
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"AppsUseLightTheme", REG_DWORD, &value,
                              sizeof value),
              ERROR_SUCCESS);
  }
  static void remove() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"AppsUseLightTheme"); }

  std::optional<DWORD> saved_;
};

TEST_F(TitleBarTest, FollowsTheAppsThemeSetting) {
  set(0);
  EXPECT_EQ(TitleBarDarkMode(), std::optional<bool>(true));
  set(1);
  EXPECT_EQ(TitleBarDarkMode(), std::optional<bool>(false));
  set(7);
  // Any value other than 0 reads as light.
  EXPECT_EQ(TitleBarDarkMode(), std::optional<bool>(false));
  remove();
  EXPECT_EQ(TitleBarDarkMode(), std::nullopt);
  // A value of another type cannot be read as the setting either.
  const wchar_t text[] = L"0";
  ASSERT_EQ(
      RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"AppsUseLightTheme", REG_SZ, text, sizeof text),
      ERROR_SUCCESS);
  EXPECT_EQ(TitleBarDarkMode(), std::nullopt);
}

}  // namespace
