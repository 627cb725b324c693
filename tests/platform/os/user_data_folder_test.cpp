/*
 * Tests how the user data folder is found. sanitizePathComponent turns a company or product name
 * into a valid Windows file name. applicationFolderUnder builds root/company/product from version
 * strings, with fallbacks. userDataRoot and userDataFolder pick the per-user folder, roaming
 * AppData on Windows and the XDG configuration folder elsewhere, and create it.
 */
#include "platform/os/user_data_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/os/executable.h"
#include "platform/os/utf8_path.h"
#include "tests/platform/os/support/protector_fixture.h"

namespace jw::os {
namespace {

TEST(SanitizePathComponentTest, MakesAPartSafeAsAWindowsFileName) {
  const std::string as(300, 'a');
  const std::string grinning = "\U0001F600";  // two UTF-16 units
  // Forbidden and control characters become underscores, and trailing dots and blanks are trimmed
  // while leading ones stay. The result is cut to 255 UTF-16 units without splitting a surrogate
  // pair. For example, 254 a's plus an emoji need 256 units, so the emoji is dropped whole, while
  // 253 plus it fit exactly.
  const std::pair<std::string, std::string> cases[] = {
      {"Jotwell", "Jotwell"},
      {"a<b>c:d\"e/f\\g|h?i*j", "a_b_c_d_e_f_g_h_i_j"},
      {"\x01tab\there\x1F", "_tab_here_"},
      {"Acme Inc. . ", "Acme Inc"},
      {" .lead stays", " .lead stays"},
      {"...", ""},
      {as, as.substr(0, 255)},
      {std::string(254, 'a') + grinning, std::string(254, 'a')},
      {std::string(253, 'a') + grinning + "b", std::string(253, 'a') + grinning},
      // cut, then trimmed (append, not +: g++ 12 warns falsely about + with a literal here)
      {std::string(250, 'a').append("     x"), std::string(250, 'a')},
  };
  for (const auto& [part, expected] : cases) {
    EXPECT_EQ(sanitizePathComponent(part), expected) << part;
  }
  std::string accents;
  for (int i = 0; i < 300; ++i) {
    accents += "\u00E9";
  }
  // é is one UTF-16 unit but two UTF-8 bytes, so 255 units keep 510 bytes.
  EXPECT_EQ(sanitizePathComponent(accents), accents.substr(0, 255 * 2));
}

TEST(ApplicationFolderTest, UsesCompanyAndProductWithTheirFallbacks) {
  const std::filesystem::path root = "root";
  struct Case {
    const char* company;
    const char* product;
    std::filesystem::path expected;
  };
  // A missing company, or one that trims to nothing, is left out; a missing or blank product falls
  // back to the given name.
  const Case cases[] = {
      {"Acme: Tools", "Notes?", root / "Acme_ Tools" / "Notes_"},
      {nullptr, "Notes", root / "Notes"},
      {"...", "Notes", root / "Notes"},
      {"Acme", nullptr, root / "Acme" / "my_app"},
      {"Acme", " . ", root / "Acme" / "my_app"},
      {nullptr, nullptr, root / "my_app"},
  };
  for (const Case& c : cases) {
    VersionInfo info;
    if (c.company) {
      info.strings["CompanyName"] = c.company;
    }
    if (c.product) {
      info.strings["ProductName"] = c.product;
    }
    EXPECT_EQ(applicationFolderUnder(root, info, "my_app"), c.expected);
  }
}

#ifdef _WIN32
// The test program carries a version resource of its own (os_tests.rc).
TEST(VersionInfoTest, ReadsTheProgramsVersionResource) {
  const VersionInfo info = versionInfo();
  EXPECT_EQ(info.version, "0.1.0");
  EXPECT_EQ(info.buildNumber, "1");
  // The raw string keeps its colon and trailing ". "; only the folder name is sanitized.
  EXPECT_EQ(info.string("CompanyName"), "Jotwell Test: Works. ");
  EXPECT_EQ(info.string("ProductName"), "Jotwell*OS \u00C9tudes");
  EXPECT_EQ(info.string("OriginalFilename"), "os_tests.exe");
  EXPECT_EQ(info.string("Comments"), "");
}

TEST(UserDataFolderTest, IsTheSanitisedFolderBelowRoamingAppData) {
  const wchar_t* appData = _wgetenv(L"APPDATA");
  ASSERT_NE(appData, nullptr);
  EXPECT_EQ(userDataRoot(), std::filesystem::path(appData));

  const std::filesystem::path folder = userDataFolder();
  // The colon and star become underscores and the trailing ". " is trimmed.
  EXPECT_EQ(folder, std::filesystem::path(appData) / "Jotwell Test_ Works" /
                        pathFromUtf8("Jotwell_OS \u00C9tudes"));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // Removes the created folder with its company parent, so the test leaves nothing behind.
  std::filesystem::remove_all(folder.parent_path());
}
#else
class NativeUserDataFolderTest : public ::testing::Test {
 protected:
  // Saves the two variables the tests change, so TearDown can restore them or unset them if they
  // were absent.
  void SetUp() override {
    for (const char* name : {"XDG_CONFIG_HOME", "HOME"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    // Clears the version info a test installed, so later tests see none.
    setVersionInfo({});
  }

  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
  testing::TemporaryFolder folder_;
};

TEST_F(NativeUserDataFolderTest, LiesBelowTheConfigurationFolderAndIsCreated) {
  setVersionInfo(VersionInfo{.strings = {{"CompanyName", "Acme"}, {"ProductName", "Notes|Test"}}});
  setenv("XDG_CONFIG_HOME", folder_.path().c_str(), 1);
  EXPECT_EQ(userDataFolder(), folder_.path() / "Acme" / "Notes_Test");
  EXPECT_TRUE(std::filesystem::is_directory(folder_.path() / "Acme" / "Notes_Test"));

  // A relative XDG_CONFIG_HOME is ignored and HOME/.config is used instead.
  setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  setenv("HOME", folder_.path().c_str(), 1);
  EXPECT_EQ(userDataRoot(), folder_.path() / ".config");

  unsetenv("XDG_CONFIG_HOME");
  setVersionInfo({});
  // With no version strings, the folder is named after the executable's stem.
  EXPECT_EQ(userDataFolder(), folder_.path() / ".config" / executablePath().stem());
}
#endif

}  // namespace
}  // namespace jw::os
