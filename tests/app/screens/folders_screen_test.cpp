/*
 * Checks the folders screen against a fresh cloud user by tapping, typing and pressing keys, then
 * comparing what the screen shows with what foldersStreamProvider holds. Each test starts in SetUp
 * with the screen shown and its loading spinner gone. folderNames and folderIds read the stream's
 * current value in its order. openNewFolder opens the creation dialog. settleWrites gives a write
 * that should never have started time to reach the stream before a test checks that nothing
 * changed.
 */
#include "screens/folders_screen.h"

#include "platform/toolkit/material/progress/circular_progress.h"
#include "providers/folders_provider.h"
#include "providers/notes_provider.h"
#include "tests/app/support/app_screen_fixture.h"

namespace jotwell {
namespace {

using jw::ui::testing::Finder;
namespace icons = jw::ui::icons;

class FoldersScreenTest : public testing::AppScreenFixture {
 protected:
  // The ASSERT stops the test here if the spinner never goes, so no test runs against a list that
  // is still loading.
  void SetUp() override {
    cloud.createUser();
    show(FoldersScreen{});
    ASSERT_TRUE(
        pumpUntil([&] { return !screen.exists(Finder::type<jw::ui::CircularProgress>()); }));
  }
  // Returns an empty list while the stream has no data, so an empty result only counts once the
  // stream has loaded.
  std::vector<std::string> folderNames() {
    const auto value = scope.read(foldersStreamProvider);
    std::vector<std::string> names;
    if (value.hasData()) {
      for (const Folder& folder : **value.valueOrNull()) {
        names.push_back(folder.name);
      }
    }
    return names;
  }
  // Ids tell apart folders that share a name, which the deletion test needs.
  std::vector<std::string> folderIds() {
    const auto value = scope.read(foldersStreamProvider);
    std::vector<std::string> ids;
    if (value.hasData()) {
      for (const Folder& folder : **value.valueOrNull()) {
        ids.push_back(folder.id);
      }
    }
    return ids;
  }
  // A failed ASSERT here only leaves this helper, and the calling test goes on.
  void openNewFolder() {
    screen.tap(Finder::icon(icons::add));
    ASSERT_TRUE(shows("New folder"));
  }
  // Enough time for a write that was wrongly started to show up.
  void settleWrites() { pumpFor(std::chrono::milliseconds(100)); }
};

TEST_F(FoldersScreenTest, CreatesTheTrimmedNameByCreateOrEnter) {
  EXPECT_TRUE(shows("No folders yet"));
  openNewFolder();
  EXPECT_TRUE(shows("Folder name"));
  jw::ui::testing::type(screen, "  Work  ");  // the field has the focus as the dialog opens
  screen.tap(Finder::text("Create"));
  // The folder is expected to show as "Work", without the blanks that were typed around it.
  ASSERT_TRUE(pumpUntil([&] { return shows("Work"); }));
  EXPECT_TRUE(pumpUntil([&] { return !shows("New folder"); }));

  openNewFolder();
  jw::ui::testing::type(screen, " Home");
  // Enter in the field is expected to create the folder the same way the Create button does.
  pressKey(JW_KEY_ENTER);
  ASSERT_TRUE(pumpUntil([&] { return shows("Home"); }));
  // Home comes first although Work was created first, so this checks the stream's order and not
  // the order of creation.
  EXPECT_EQ(folderNames(), (std::vector<std::string>{"Home", "Work"})) << "in the stream's order";
}

// Covers four ways out of the dialog, each with text typed: a blank name with Create, Cancel,
// Escape, and a tap on the barrier.
TEST_F(FoldersScreenTest, BlankNamesCancelEscapeAndATapOutsideCreateNothing) {
  openNewFolder();
  jw::ui::testing::type(screen, "   ");
  screen.tap(Finder::text("Create"));
  openNewFolder();
  jw::ui::testing::type(screen, "Cancelled");
  screen.tap(Finder::text("Cancel"));
  openNewFolder();
  jw::ui::testing::type(screen, "Escaped");
  pressKey(JW_KEY_ESCAPE);
  openNewFolder();
  jw::ui::testing::type(screen, "Outside");
  // This point lies outside the dialog, so the tap lands on the barrier.
  screen.tapAt({5, 300});
  EXPECT_TRUE(pumpUntil([&] { return !shows("New folder"); })) << "the dialog fades out";
  // Without this wait, a wrongly started create could land after the empty check and the test
  // would still pass.
  settleWrites();
  EXPECT_TRUE(folderNames().empty());
  EXPECT_TRUE(shows("No folders yet"));
}

TEST_F(FoldersScreenTest, EachRowDeletesItsOwnFolderOnlyAfterConfirming) {
  const auto service = scope.read(notesServiceProvider);
  // Two folders with the same name are written through the service, so their rows differ only by
  // id.
  cloud.wait(service->createFolder("Twin"));
  cloud.wait(service->createFolder("Twin"));
  ASSERT_TRUE(pumpUntil([&] { return screen.findAll(Finder::text("Twin")).size() == 2; }));
  const std::vector<std::string> ids = folderIds();
  // The delete button of the row at `index`.
  auto deleteRow = [&](std::size_t index) {
    // Takes the delete icon at this position, and the finder on the next line matches that exact
    // element by address, so the tap hits this row and not the first icon found.
    const jw::ui::Element* row = screen.findAll(Finder::icon(icons::delete_outline)).at(index);
    screen.tap(Finder{"delete button", [row](const jw::ui::Element& e) { return &e == row; }});
    ASSERT_TRUE(shows("Delete \"Twin\"?"));
    ASSERT_TRUE(shows("Notes in this folder will remain but lose the folder."));
  };

  // Cancel, Escape and a tap outside each close the confirmation, and afterwards both ids must
  // still be there.
  deleteRow(1);
  screen.tap(Finder::text("Cancel"));
  deleteRow(1);
  pressKey(JW_KEY_ESCAPE);
  deleteRow(1);
  screen.tapAt({5, 300});
  EXPECT_TRUE(pumpUntil([&] { return !shows("Delete \"Twin\"?"); }));
  settleWrites();
  EXPECT_EQ(folderIds(), ids);

  deleteRow(1);
  screen.tap(Finder::text("Delete"));
  ASSERT_TRUE(pumpUntil([&] { return folderIds().size() == 1; }));
  // Row 1 was deleted and the first id stays, which ties the screen's row order to the stream's
  // order.
  EXPECT_EQ(folderIds().at(0), ids.at(0)) << "the other folder of the same name stays";
  ASSERT_TRUE(pumpUntil([&] { return screen.findAll(Finder::text("Twin")).size() == 1; }));
}

}  // namespace
}  // namespace jotwell
