/*
 * Tests the sort-order and theme settings providers against the real preferences file, reached
 * through PreferencesStore and the user data folder. Each test starts with no file and a reset
 * store, and uses a virtual-time run loop that collects uncaught errors. loaded() reads both
 * providers in a fresh root scope, runs the loop until idle, and reads them again, so it returns
 * the values after their loads have run. The tests check the defaults, exact-name parsing, that
 * writes keep the other members, that the last of several early sets wins, and what happens with
 * files that are not JSON, members that are not text, and writes that cannot be made.
 */
#include "providers/settings_provider.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/async/run_loop.h"
#include "platform/os/preferences_store.h"
#include "platform/os/user_data_folder.h"
#include "platform/state/root_scope.h"
#include "tests/platform/os/support/protector_fixture.h"

namespace jotwell {
namespace {

// The settings over the real preferences file of the running program: natively in a folder of
// the test's own, on Windows in the roaming application-data folder. Each test is a new run.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef _WIN32
    // Outside Windows, the config folder points into a temporary folder, so the user data folder
    // and the preferences file land there instead of the user's real settings.
    setenv("XDG_CONFIG_HOME", folder_.path().c_str(), 1);
#endif
    file_ = jw::os::userDataFolder() / "preferences.json";
    temporary_ = file_;
    temporary_ += ".tmp";
    std::filesystem::remove(file_);
    // The store is a singleton that may keep an earlier load. Resetting it makes the first read of
    // this test go to the file.
    jw::os::PreferencesStore::resetInstance();
    // Errors that nothing awaits are collected instead of ending the run, so tests can count
    // failed loads and sets.
    loop_.setUncaughtErrorHandler(
        [this](std::exception_ptr e) { uncaught_.push_back(jw::async::errorText(e)); });
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
    // remove_all because one test makes the temporary path a directory, which plain remove does
    // not delete if it has contents.
    std::filesystem::remove_all(temporary_, ignored);
  }

  void writeFile(const std::string& text) {
    std::ofstream(file_, std::ios::binary) << text;
  }
  std::string fileText() const {
    std::ifstream in(file_, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // The two settings once their loads have run, each in a scope of its own.
  std::pair<SortOrder, ThemeMode> loaded() {
    jw::state::RootScope scope;
    // The first read only starts each load. The values that count are the second reads after
    // runUntilIdle.
    scope.read(sortOrderProvider);
    scope.read(themeModeProvider);
    loop_.runUntilIdle();
    return {scope.read(sortOrderProvider), scope.read(themeModeProvider)};
  }

  // Virtual time lets runUntilIdle finish pending work without real waiting.
  jw::async::RunLoop loop_{jw::async::RunLoop::ClockKind::virtualTime};
  jw::os::testing::TemporaryFolder folder_;
  std::filesystem::path file_;
  std::filesystem::path temporary_;  // where a write puts the new content first
  std::vector<std::string> uncaught_;
};

TEST_F(SettingsTest, WithoutAFileTheStartValuesHoldAndTheFirstSetWritesOneMember) {
  // With no file, the values are updatedDesc and system, and loading does not create the file.
  EXPECT_EQ(loaded(), std::pair(SortOrder::updatedDesc, ThemeMode::system));
  EXPECT_FALSE(std::filesystem::exists(file_));

  jw::state::RootScope scope;
  auto set = scope.notifier(sortOrderProvider).set(SortOrder::titleAsc);
  EXPECT_EQ(scope.read(sortOrderProvider), SortOrder::titleAsc) << "at once, before the write";
  loop_.runUntilIdle();
  EXPECT_TRUE(set.isDone());
  // The file holds only the member that was set, under its "jotwell." name, with no theme member
  // added.
  EXPECT_EQ(fileText(), R"({"jotwell.sortOrder":"titleAsc"})");
  EXPECT_TRUE(uncaught_.empty());
}

struct StoredCase {
  const char* file;
  SortOrder order;
  ThemeMode mode;
};

TEST_F(SettingsTest, StoredTextsReadBackByTheirExactNames) {
  // Names must match exactly: "TitleAsc" and "Dark" fall back to the defaults. A key without the
  // prefix, a top-level array, and an empty file also read as defaults, and none of these cases
  // raises an uncaught error.
  const std::vector<StoredCase> cases = {
      {R"({"jotwell.sortOrder":"createdDesc","jotwell.themeMode":"dark"})", SortOrder::createdDesc,
       ThemeMode::dark},
      {R"({"jotwell.sortOrder":"titleAsc","jotwell.themeMode":"light"})", SortOrder::titleAsc,
       ThemeMode::light},
      {R"({"jotwell.sortOrder":"TitleAsc","jotwell.themeMode":"Dark"})", SortOrder::updatedDesc,
       ThemeMode::system},
      {R"({"jotwell.themeMode":"system","sortOrder":"titleAsc"})", SortOrder::updatedDesc,
       ThemeMode::system},
      {R"(["jotwell.sortOrder","titleAsc"])", SortOrder::updatedDesc, ThemeMode::system},
      {"", SortOrder::updatedDesc, ThemeMode::system},
  };
  for (const StoredCase& c : cases) {
    writeFile(c.file);
    jw::os::PreferencesStore::resetInstance();
    EXPECT_EQ(loaded(), std::pair(c.order, c.mode)) << c.file;
  }
  EXPECT_TRUE(uncaught_.empty());
}

TEST_F(SettingsTest, ASetRewritesTheWholeObjectKeepingEveryOtherMember) {
  // "other" and the member order are kept. Only the sort order's value changes, from createdDesc
  // to titleAsc.
  writeFile(R"({"other":[1,2],"jotwell.themeMode":"dark","jotwell.sortOrder":"createdDesc"})");
  jw::state::RootScope scope;
  scope.read(sortOrderProvider);
  loop_.runUntilIdle();
  static_cast<void>(scope.notifier(sortOrderProvider).set(SortOrder::titleAsc));
  loop_.runUntilIdle();
  EXPECT_EQ(fileText(),
            R"({"other":[1,2],"jotwell.themeMode":"dark","jotwell.sortOrder":"titleAsc"})");

  std::filesystem::remove(file_);
  static_cast<void>(scope.notifier(sortOrderProvider).set(SortOrder::titleAsc));
  loop_.runUntilIdle();
  // Even an unchanged value is written again: the removed file comes back, and the temporary file
  // is gone after the write.
  EXPECT_TRUE(std::filesystem::exists(file_)) << "setting the current value still writes";
  EXPECT_FALSE(std::filesystem::exists(temporary_));
}

TEST_F(SettingsTest, ASetBeforeTheLoadHasFinishedHoldsAndTheLastOfSeveralSetsIsStored) {
  writeFile(R"({"jotwell.themeMode":"dark"})");
  jw::state::RootScope scope;
  // Taking the notifier starts the load. The three sets that follow are issued before it has read
  // "dark".
  auto& theme = scope.notifier(themeModeProvider);  // its load starts now
  static_cast<void>(theme.set(ThemeMode::light));
  static_cast<void>(theme.set(ThemeMode::system));
  static_cast<void>(theme.set(ThemeMode::light));
  loop_.runUntilIdle();
  // The last set, light, wins over both the loaded dark and the earlier sets, and the file ends up
  // with light.
  EXPECT_EQ(scope.read(themeModeProvider), ThemeMode::light);
  EXPECT_EQ(fileText(), R"({"jotwell.themeMode":"light"})");
}

TEST_F(SettingsTest, AFileThatIsNotJsonFailsEveryUseAndIsNeverTouched) {
  const std::string broken = R"({"jotwell.sortOrder":"titleAsc",)";
  // The second text is valid JSON syntax, but 1e400 is beyond the range of a double. Both texts
  // must be treated as files that cannot be read.
  for (const std::string& text : {broken, std::string(R"({"jotwell.sortOrder":1e400})")}) {
    writeFile(text);
    jw::os::PreferencesStore::resetInstance();
    uncaught_.clear();
    jw::state::RootScope scope;
    auto& order = scope.notifier(sortOrderProvider);
    loop_.runUntilIdle();
    // The failed load reports one uncaught error and the provider keeps its default.
    EXPECT_EQ(uncaught_.size(), 1U) << "the load fails uncaught";
    EXPECT_EQ(scope.read(sortOrderProvider), SortOrder::updatedDesc);

    static_cast<void>(order.set(SortOrder::createdDesc));
    loop_.runUntilIdle();
    // The set still changes the value in memory, but its write fails the same way. That makes the
    // second uncaught error, and the file keeps its broken text byte for byte.
    EXPECT_EQ(scope.read(sortOrderProvider), SortOrder::createdDesc) << "holds for the run";
    EXPECT_EQ(uncaught_.size(), 2U) << "the set fails the same way";
    EXPECT_EQ(fileText(), text);
  }
}

TEST_F(SettingsTest, AStoredMemberThatIsNoTextFailsOnlyItsOwnLoadUntilItIsSet) {
  writeFile(R"({"jotwell.sortOrder":3,"jotwell.themeMode":"dark"})");
  jw::state::RootScope scope;
  scope.read(sortOrderProvider);
  scope.read(themeModeProvider);
  loop_.runUntilIdle();
  // Only the numeric sort-order member fails: one uncaught error, its default stays, and the theme
  // still loads as dark.
  EXPECT_EQ(uncaught_.size(), 1U);
  EXPECT_EQ(scope.read(sortOrderProvider), SortOrder::updatedDesc);
  EXPECT_EQ(scope.read(themeModeProvider), ThemeMode::dark);

  static_cast<void>(scope.notifier(sortOrderProvider).set(SortOrder::titleAsc));
  loop_.runUntilIdle();
  // Setting the failed member replaces the number with text in its original place, before the
  // theme member, with no new error.
  EXPECT_EQ(fileText(), R"({"jotwell.sortOrder":"titleAsc","jotwell.themeMode":"dark"})");
  EXPECT_EQ(uncaught_.size(), 1U);
}

TEST_F(SettingsTest, AWriteThatCannotBeDoneIsSilentAndTheValueHoldsForTheRun) {
  writeFile(R"({"jotwell.sortOrder":"createdDesc"})");
  // With a directory at the temporary path, the new content cannot be staged, so the write cannot
  // happen.
  std::filesystem::create_directory(temporary_);  // the temporary file cannot be made
  jw::state::RootScope scope;
  auto set = scope.notifier(sortOrderProvider).set(SortOrder::titleAsc);
  loop_.runUntilIdle();
  EXPECT_TRUE(set.isDone());
  // The set completes without an error, raises nothing uncaught, and keeps titleAsc in memory,
  // while the file still holds createdDesc.
  EXPECT_FALSE(set.hasError());
  EXPECT_EQ(scope.read(sortOrderProvider), SortOrder::titleAsc);
  EXPECT_EQ(fileText(), R"({"jotwell.sortOrder":"createdDesc"})");
  EXPECT_TRUE(uncaught_.empty());
}

}  // namespace
}  // namespace jotwell
