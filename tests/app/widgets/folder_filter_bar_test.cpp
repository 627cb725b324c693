/*
 * Checks the folder filter bar on a whole screen. Each test signs a user in and shows the bar
 * above a "below" text. It then creates, deletes or breaks folders through the cloud and checks
 * the chips drawn, which chip is selected, and what folderFilterProvider holds. Helpers settle
 * until the folders stream has caught up, and the top of "below" gives the height the bar takes.
 */
#include "widgets/folder_filter_bar.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/toolkit/material/chips/chips.h"
#include "providers/folders_provider.h"
#include "tests/app/support/app_screen_fixture.h"
#include "tests/app/support/scoped_clock.h"

namespace jotwell {
namespace {

using jw::ui::testing::Finder;
using ::testing::ElementsAre;
using ::testing::Pair;

class FolderFilterBarTest : public testing::AppScreenFixture {
 protected:
  FolderFilterBarTest() : AppScreenFixture({.width = 1280, .height = 720}) {}
  // The column stretches the bar across the width, so the top of "below" equals the bar's height:
  // 44 while it shows or holds its place, 0 when it is gone.
  void showBar() {
    show(jw::ui::Column{.crossAxisAlignment = jw::ui::CrossAxisAlignment::stretch,
                        .children = {FolderFilterBar{}, jw::ui::Text{.text = "below"}}});
  }
  std::string folder(const std::string& name) {
    // Waits for the created id, then settles frames until the folders stream lists it, so chips
    // read after this include the new folder.
    const std::string id = cloud.wait(notes().createFolder(name));
    settleWhen([&] {
      const auto folders = scope.read(foldersStreamProvider);
      if (!folders.hasData()) {
        return false;
      }
      for (const Folder& f : **folders.valueOrNull()) {
        if (f.id == id) {
          return true;
        }
      }
      return false;
    });
    return id;
  }
  // Each chip's label and whether it shows as chosen, in order.
  std::vector<std::pair<std::string, bool>> chips() const {
    std::vector<std::pair<std::string, bool>> shown;
    for (jw::ui::Element* e : screen.findAll(Finder::type<jw::ui::ChoiceChip>())) {
      const auto& chip = e->control().as<jw::ui::ChoiceChip>();
      shown.emplace_back(chip.label, chip.selected);
    }
    return shown;
  }
  // nullopt means the "All" chip is chosen; otherwise it holds the chosen folder's id.
  std::optional<std::string> choice() { return scope.read(folderFilterProvider); }
  void tapChip(std::size_t index) {
    // Chip 0 is "All" and the folders follow in listed order. at throws when fewer chips are
    // shown, and settle lets the choice and the rebuild finish before the caller asserts.
    screen.tapAt(
        screen.findAll(Finder::type<jw::ui::ChoiceChip>()).at(index)->windowRect()->centre());
    screen.settle();
  }
  // Notes are written at this time.
  testing::ScopedClock clock{testing::kMarch7Afternoon};
};

TEST_F(FolderFilterBarTest, HoldsItsPlaceWhileLoadingAndIsGoneWithoutFolders) {
  cloud.createUser();
  showBar();
  ASSERT_TRUE(scope.read(foldersStreamProvider).isLoading());
  EXPECT_DOUBLE_EQ(screen.rectOf(Finder::text("below")).top, 44);
  settleWhen([&] { return scope.read(foldersStreamProvider).hasData(); });
  EXPECT_TRUE(chips().empty());
  EXPECT_DOUBLE_EQ(screen.rectOf(Finder::text("below")).top, 0);
}

TEST_F(FolderFilterBarTest, ChoosingAFolderAgainOrAllShowsAllAndAChoiceMovesBetweenFolders) {
  cloud.createUser();
  showBar();
  const std::string home = folder("Home");
  folder("Work");
  folder("Work");
  screen.settle();
  // Two folders of one name stand in the order of their ids.
  const FolderList listed = *scope.read(foldersStreamProvider).valueOrNull();
  // Index 0 is "Home", so 1 and 2 are the twin "Work" folders; their ids are the only way to tell
  // those two chips apart.
  const std::string work = listed->at(1).id;
  const std::string twin = listed->at(2).id;
  EXPECT_THAT(chips(), ElementsAre(Pair("All", true), Pair("Home", false), Pair("Work", false),
                                   Pair("Work", false)));
  EXPECT_DOUBLE_EQ(screen.rectOf(Finder::text("below")).top, 44);

  tapChip(0);
  EXPECT_EQ(choice(), std::nullopt) << "the chosen All stays chosen";
  tapChip(1);
  EXPECT_EQ(choice(), home);
  EXPECT_THAT(chips(), ElementsAre(Pair("All", false), Pair("Home", true), Pair("Work", false),
                                   Pair("Work", false)));
  tapChip(2);
  EXPECT_EQ(choice(), work) << "the choice moves";
  tapChip(3);
  EXPECT_EQ(choice(), twin) << "folders of one name choose by their own ids";
  EXPECT_THAT(chips(), ElementsAre(Pair("All", false), Pair("Home", false), Pair("Work", false),
                                   Pair("Work", true)));
  // Tapping the chosen chip again clears the choice back to All, as tapping All after a folder
  // does.
  tapChip(3);
  EXPECT_EQ(choice(), std::nullopt);
  tapChip(1);
  tapChip(0);
  EXPECT_EQ(choice(), std::nullopt);
  EXPECT_THAT(chips(), ElementsAre(Pair("All", true), Pair("Home", false), Pair("Work", false),
                                   Pair("Work", false)));
}

TEST_F(FolderFilterBarTest, AChoiceOfAFolderThatIsGoneSelectsNoChipAndAllClearsIt) {
  cloud.createUser();
  showBar();
  const std::string gone = folder("Gone");
  folder("Kept");
  tapChip(1);
  ASSERT_EQ(choice(), gone);
  cloud.wait(notes().deleteFolder(gone));
  // The choice still names the deleted id, so once only "Kept" is listed no chip, not even All,
  // shows as chosen.
  settleWhen([&] { return (*scope.read(foldersStreamProvider).valueOrNull())->size() == 1; });
  EXPECT_THAT(chips(), ElementsAre(Pair("All", false), Pair("Kept", false)));
  tapChip(0);
  EXPECT_EQ(choice(), std::nullopt);
}

TEST_F(FolderFilterBarTest, ShowsNothingWhenTheFoldersFailToLoad) {
  cloud.createUser();
  showBar();
  folder("Work");
  const std::string uid = jw::cloud::Auth::instance().currentUser()->uid;
  // Writes a folder whose name is an integer instead of text straight to the database. Once the
  // stream reports an error, the bar draws no chips and takes no height.
  cloud.wait(jw::cloud::CloudDatabase::instance()
                 .doc("users/" + uid + "/folders/broken")
                 .set(jw::cloud::Map{{"name", std::int64_t{7}}}));
  settleWhen([&] { return scope.read(foldersStreamProvider).hasError(); });
  EXPECT_TRUE(chips().empty());
  EXPECT_DOUBLE_EQ(screen.rectOf(Finder::text("below")).top, 0);
}

}  // namespace
}  // namespace jotwell
