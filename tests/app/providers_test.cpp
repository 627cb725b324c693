/*
 * Checks the app's providers end to end over the in-process cloud stack. It covers the per-user
 * data streams and their listeners across sign-in and sign-out, the filtered and sorted notes
 * list, the pipeline lists, the empty fallbacks while loading or after an error, and how the
 * search and folder choice are reset. Each test drives the cloud through `cloud_`, reads and sets
 * providers through `scope_`, and waits with `runUntil` because stream updates arrive
 * asynchronously. Notes are written through `save`, which sets the scoped clock first so each
 * note's update time is known before the sort checks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/async/run_loop.h"
#include "platform/os/preferences_store.h"
#include "platform/os/user_data_folder.h"
#include "platform/state/root_scope.h"
#include "providers/auth_provider.h"
#include "providers/empty_lists.h"
#include "providers/folders_provider.h"
#include "providers/notes_provider.h"
#include "providers/quick_list_provider.h"
#include "providers/settings_provider.h"
#include "tests/app/support/scoped_clock.h"
#include "tests/platform/os/support/protector_fixture.h"
#include "tests/support/cloud_harness.h"

namespace jotwell {
namespace {

using jw::cloud::Map;
using jw::cloud::Timestamp;

// Times are microseconds since the epoch, as `note` passes them to
// DateTime::fromMicrosecondsSinceEpoch, so kSecond is one second.
constexpr std::int64_t kSecond = 1'000'000;
constexpr std::int64_t kNow = 1'734'000'000 * kSecond;

// Flattens a list to its ids in list order, so ordering checks compare plain string vectors.
std::vector<std::string> idsOf(const NoteList& notes) {
  std::vector<std::string> ids;
  for (const Note& note : *notes) {
    ids.push_back(note.id());
  }
  return ids;
}

// The providers over the whole in-process cloud stack, in a scope of their own per test. The
// scope goes before the cloud stack.
class ProvidersTest : public ::testing::Test {
 protected:
  // Pointing XDG_CONFIG_HOME at the temporary folder and resetting the preferences singleton gives
  // each test fresh stored preferences, such as the sort order, kept apart from other tests.
  void SetUp() override {
#ifndef _WIN32
    setenv("XDG_CONFIG_HOME", folder_.path().c_str(), 1);
#endif
    jw::os::PreferencesStore::resetInstance();
    // Errors that escape to the loop are kept as text so TearDown can fail the test with the first
    // one.
    loop_.setUncaughtErrorHandler(
        [this](std::exception_ptr e) { uncaught_.push_back(jw::async::errorText(e)); });
  }
  void TearDown() override {
    std::error_code ignored;
    // Removing the preferences file keeps a sort order set here from reaching the next test; a
    // missing file is not an error because the error_code overload is used.
    std::filesystem::remove(jw::os::userDataFolder() / "preferences.json", ignored);
    // The streamed message is only evaluated when the check fails, so front() is only reached when
    // the vector holds at least one entry.
    EXPECT_TRUE(uncaught_.empty()) << uncaught_.front();
  }

  std::shared_ptr<const NotesService> notesService() {
    return scope_.read(notesServiceProvider);
  }
  NoteList notes(const jw::state::ComputedProvider<NoteList>& provider) {
    return scope_.read(provider);
  }
  // Runs until the notes stream holds data from the user's own stream (not the empty fallback)
  // that satisfies `done`.
  void waitForNotes(const std::function<bool(const NoteList&)>& done) {
    // The stream's own list must be told apart from the fallback even when both are empty, as the
    // wait for Bob's empty list below requires, so the fallback is excluded before `done` is
    // asked.
    ASSERT_TRUE(cloud_.runUntil([&] {
      const auto value = scope_.read(notesStreamProvider);
      return value.hasData() && *value.valueOrNull() != noNotes() && done(*value.valueOrNull());
    }));
  }
  Note note(std::string id, std::string title, std::optional<std::string> folderId = {},
            bool pinned = false, std::int64_t createdAt = kNow) {
    return Note(Note::Fields{.id = std::move(id),
                             .title = std::move(title),
                             .folderId = std::move(folderId),
                             .pinned = pinned,
                             .createdAt = DateTime::fromMicrosecondsSinceEpoch(createdAt)});
  }
  // Setting the clock before the upsert decides the note's update time, which the default ordering
  // checked below follows.
  void save(Note note, std::int64_t updatedAt) {
    clock_.set(updatedAt);
    cloud_.wait(notesService()->upsertNote(std::move(note)));
  }

  // The loop is declared first so it is destroyed last, after the harness and scope that run on
  // it.
  jw::async::RunLoop loop_;
  std::vector<std::string> uncaught_;
  jw::os::testing::TemporaryFolder folder_;
  testing::ScopedClock clock_{kNow};
  jw::cloud::testing::CloudHarness cloud_{loop_};
  jw::state::RootScope scope_;
};

TEST_F(ProvidersTest, DataStreamsFollowEachSignInAndLeaveNoListenerOfThePreviousUser) {
  // Two kinds are read so the test can show that each kind keeps its own list and its own
  // listener.
  const auto& todo = quickListItemsProvider(QuickListKind::todo);
  const auto& grocery = quickListItemsProvider(QuickListKind::grocery);
  // Nobody signed in: one empty list each, as data, and nothing asked of the cloud.
  auto fallbacks = [&] {
    const auto n = scope_.read(notesStreamProvider);
    const auto f = scope_.read(foldersStreamProvider);
    const auto t = scope_.read(todo);
    const auto g = scope_.read(grocery);
    return n.hasData() && *n.valueOrNull() == noNotes() && f.hasData() &&
           *f.valueOrNull() == noFolders() && t.hasData() && *t.valueOrNull() == noQuickItems() &&
           g.hasData() && *g.valueOrNull() == noQuickItems();
  };
  // With nobody signed in, all four providers settle on their constant empty lists.
  ASSERT_TRUE(cloud_.runUntil(fallbacks));
  // The fallbacks are produced without any snapshot listener on the cloud.
  EXPECT_EQ(cloud_.activeSnapshotListeners(), 0U);

  cloud_.createUser("ada@example.com");
  const auto service = notesService();
  const auto todoService = scope_.read(quickListServiceProvider(QuickListKind::todo));
  // The service obtained before sign-in now writes into Ada's data.
  save(note("n1", "Ada's"), kNow);
  cloud_.wait(todoService->add("bread"));
  waitForNotes([](const NoteList& list) { return list->size() == 1; });
  ASSERT_TRUE(cloud_.runUntil([&] {
    const auto t = scope_.read(todo);
    return t.hasData() && (*t.valueOrNull())->size() == 1;
  }));
  EXPECT_EQ((*scope_.read(grocery).valueOrNull())->size(), 0U) << "each kind has its own list";
  EXPECT_EQ(cloud_.activeSnapshotListeners(), 4U);

  // Signing out must detach every listener of Ada's streams, not just hide their data.
  cloud_.signOut();
  ASSERT_TRUE(cloud_.runUntil(fallbacks));
  EXPECT_EQ(cloud_.activeSnapshotListeners(), 0U);

  cloud_.createUser("bob@example.com");
  // Bob's stream delivers a list that is empty but is not the fallback constant, so this passes
  // only once his own stream has answered.
  waitForNotes([](const NoteList& list) { return list->empty(); });
  ASSERT_TRUE(cloud_.runUntil([&] {
    const auto t = scope_.read(todo);
    return t.hasData() && *t.valueOrNull() != noQuickItems();
  }));
  EXPECT_TRUE((*scope_.read(todo).valueOrNull())->empty()) << "none of Ada's items";
  EXPECT_EQ(notesService(), service) << "the same service serves every user";
  EXPECT_EQ(scope_.read(quickListServiceProvider(QuickListKind::todo)), todoService);
  // The count is back to four, so Ada's listeners were replaced rather than joined by new ones.
  EXPECT_EQ(cloud_.activeSnapshotListeners(), 4U);
  EXPECT_FALSE(scope_.read(notesStreamProvider).hasError());
}

TEST_F(ProvidersTest, TheNotesListIsNarrowedByFolderAndSearchAndSortedPinnedFirst) {
  cloud_.createUser();
  const std::string work = cloud_.wait(notesService()->createFolder("Work"));
  // Kept as a value so the same note can be saved again later with a new update time.
  const Note apple = note("apple", "Apple", std::nullopt, false, kNow + 10 * kSecond);
  save(note("plan", "Milk plan", work, false, kNow + 40 * kSecond), kNow + 1 * kSecond);
  save(note("eggs", "eggs", std::nullopt, true, kNow + 30 * kSecond), kNow + 2 * kSecond);
  save(note("shake", "milk shake", work, true, kNow + 20 * kSecond), kNow + 3 * kSecond);
  save(apple, kNow + 4 * kSecond);
  waitForNotes([](const NoteList& list) { return list->size() == 4; });

  // Pinned notes come first, then the rest, each group newest save first under the default order:
  // shake (saved +3) before eggs (+2), then apple (+4) before plan (+1).
  EXPECT_EQ(idsOf(notes(filteredNotesProvider)),
            (std::vector<std::string>{"shake", "eggs", "apple", "plan"}));
  // Only the two notes filed under `work` remain, in the same relative order.
  scope_.set(folderFilterProvider, std::optional<std::string>(work));
  EXPECT_EQ(idsOf(notes(filteredNotesProvider)), (std::vector<std::string>{"shake", "plan"}));
  // The folder filter is cleared first so the search below narrows the whole list.
  scope_.set(folderFilterProvider, std::optional<std::string>());
  // The search ignores case: "MILK" matches "Milk plan" and "milk shake".
  scope_.set(searchQueryProvider, std::string("MILK"));
  EXPECT_EQ(idsOf(notes(filteredNotesProvider)), (std::vector<std::string>{"shake", "plan"}));
  scope_.set(searchQueryProvider, std::string(" \t "));
  // A query of spaces and tabs counts as no query.
  EXPECT_EQ(notes(filteredNotesProvider)->size(), 4U) << "blanks filter nothing";

  // The result of the notifier's set is discarded; the provider reflects the new order on the next
  // read.
  static_cast<void>(scope_.notifier(sortOrderProvider).set(SortOrder::titleAsc));
  // Titles ascending within each group: eggs before milk shake among the pinned, Apple before Milk
  // plan among the rest.
  EXPECT_EQ(idsOf(notes(filteredNotesProvider)),
            (std::vector<std::string>{"eggs", "shake", "apple", "plan"}));
  static_cast<void>(scope_.notifier(sortOrderProvider).set(SortOrder::createdDesc));
  save(apple, kNow + 90 * kSecond);  // a save moves nothing under createdDesc
  // The raw stream puts apple first once the new save has arrived, so the check below runs on the
  // updated data.
  waitForNotes([](const NoteList& list) { return list->front().id() == "apple"; });
  // Under createdDesc: eggs (+30) before shake (+20) among the pinned, then plan (+40) before
  // apple (+10), whatever apple's latest save time.
  EXPECT_EQ(idsOf(notes(filteredNotesProvider)),
            (std::vector<std::string>{"eggs", "shake", "plan", "apple"}));
  // Runs the work still queued, such as that started by the discarded sort-order sets, before the
  // fixture is torn down.
  loop_.runUntilIdle();
}

TEST_F(ProvidersTest, ThePipelineListsIgnoreSearchFolderAndSortAndGroupByStage) {
  cloud_.createUser();
  save(note("first", "First"), kNow);
  save(note("pinned", "Pinned", std::nullopt, true), kNow);
  save(note("off", "Off the board"), kNow);
  // Only two of the three notes join the board; "off" stays outside it.
  cloud_.wait(notesService()->togglePipeline("first", true));
  cloud_.wait(notesService()->togglePipeline("pinned", true));
  cloud_.wait(notesService()->setPipelineStage("pinned", PipelineStage::complete));
  // The board times are the server's: the notes join the board once they have come back.
  waitForNotes([](const NoteList& list) {
    // Counts board notes whose added time has come back from the server, and for "pinned" also its
    // later stage change, so both writes are reflected before reading the lists.
    int ready = 0;
    for (const Note& n : *list) {
      ready += n.pipelineAddedAt() &&
               (n.id() == "first" || n.pipelineStage() == PipelineStage::complete);
    }
    return ready == 2;
  });

  // The map holds an entry for every stage, in the order PipelineStage::values() gives, including
  // stages with no notes.
  const StageLists stages = scope_.read(pipelineByStageProvider);
  std::vector<PipelineStage> order;
  for (const auto& [stage, list] : *stages) {
    order.push_back(stage);
  }
  const auto board = PipelineStage::values();
  EXPECT_EQ(order, std::vector<PipelineStage>(board.begin(), board.end()));
  // A note put on the board without a stage lands in ideas.
  EXPECT_EQ(idsOf(stages->at(PipelineStage::ideas)), std::vector<std::string>{"first"});
  EXPECT_EQ(idsOf(stages->at(PipelineStage::complete)), std::vector<std::string>{"pinned"});
  // The flat board list still puts the pinned note first.
  EXPECT_EQ(idsOf(notes(pipelineNotesProvider)), (std::vector<std::string>{"pinned", "first"}));

  const NoteList before = notes(pipelineNotesProvider);
  scope_.set(searchQueryProvider, std::string("zzz"));
  scope_.set(folderFilterProvider, std::optional<std::string>("nowhere"));
  static_cast<void>(scope_.notifier(sortOrderProvider).set(SortOrder::titleAsc));
  // Search, folder and sort change the filtered list only; the board providers give back the same
  // object they gave before.
  EXPECT_EQ(notes(pipelineNotesProvider), before) << "the very same list";
  EXPECT_EQ(scope_.read(pipelineByStageProvider), stages);
  // Lets the work queued by the sort-order set run before teardown.
  loop_.runUntilIdle();
}

TEST_F(ProvidersTest, WhileTheNotesFailOrLoadTheListsAreTheConstantEmptyList) {
  // Before anyone signs in, the filtered list is the constant empty list itself.
  EXPECT_EQ(notes(filteredNotesProvider), noNotes());
  cloud_.createUser();
  save(note("n1", "One"), kNow);
  waitForNotes([](const NoteList& list) { return !list->empty(); });
  ASSERT_EQ(notes(filteredNotesProvider)->size(), 1U);

  const std::string uid = jw::cloud::Auth::instance().currentUser()->uid;
  cloud_.wait(jw::cloud::CloudDatabase::instance()
                  .doc("users/" + uid + "/notes/bad")
                  .set(Map{{"updatedAt", Timestamp{kNow / kSecond, 0}}, {"pinned", "yes"}}));
  ASSERT_TRUE(cloud_.runUntil([&] { return scope_.read(notesStreamProvider).hasError(); }));
  // With the stream in error, every derived list falls back to the constant empty list rather than
  // keeping the last good one.
  EXPECT_EQ(notes(filteredNotesProvider), noNotes());
  EXPECT_EQ(notes(pipelineNotesProvider), noNotes());
  // Each stage still has an entry, and every entry is empty.
  for (const auto& [stage, list] : *scope_.read(pipelineByStageProvider)) {
    EXPECT_TRUE(list->empty());
  }
}

TEST_F(ProvidersTest, SearchAndFolderChoiceStartAfreshWhenTheUserSignsOut) {
  cloud_.createUser();
  const std::string work = cloud_.wait(notesService()->createFolder("Work"));
  // Waiting for the folder to arrive makes the folder choice below refer to a folder the stream
  // knows.
  ASSERT_TRUE(cloud_.runUntil([&] {
    const auto folders = scope_.read(foldersStreamProvider);
    return folders.hasData() && (*folders.valueOrNull())->size() == 1;
  }));
  scope_.set(searchQueryProvider, std::string("milk"));
  scope_.set(folderFilterProvider, std::optional<std::string>(work));

  cloud_.signOut();
  // Sign-out is confirmed through the auth state provider before the reset choices are checked.
  ASSERT_TRUE(cloud_.runUntil([&] { return !knownUser(scope_.read(authStateProvider)); }));
  EXPECT_EQ(scope_.read(searchQueryProvider), "");
  EXPECT_EQ(scope_.read(folderFilterProvider), std::nullopt);
}

TEST_F(ProvidersTest, AFolderChoiceIsDroppedOnceNoFolderIsLeftButNotBefore) {
  cloud_.createUser();
  const std::string work = cloud_.wait(notesService()->createFolder("Work"));
  const std::string home = cloud_.wait(notesService()->createFolder("Home"));
  save(note("n1", "Loose"), kNow);
  // Runs until the folders stream holds exactly `count` folders; false if that never happens in
  // time.
  auto folderCount = [&](std::size_t count) {
    return cloud_.runUntil([&] {
      const auto folders = scope_.read(foldersStreamProvider);
      return folders.hasData() && (*folders.valueOrNull())->size() == count;
    });
  };
  ASSERT_TRUE(folderCount(2));
  waitForNotes([](const NoteList& list) { return list->size() == 1; });

  scope_.set(folderFilterProvider, std::optional<std::string>(work));
  cloud_.wait(notesService()->deleteFolder(work));
  // One folder is left, so the choice of the deleted folder is kept and the list under it is
  // empty.
  ASSERT_TRUE(folderCount(1));
  EXPECT_EQ(scope_.read(folderFilterProvider), work) << "the bar still offers All";
  EXPECT_TRUE(notes(filteredNotesProvider)->empty());

  cloud_.wait(notesService()->deleteFolder(home));
  // With no folder left, the choice is dropped and the list shows every note again.
  ASSERT_TRUE(folderCount(0));
  EXPECT_EQ(scope_.read(folderFilterProvider), std::nullopt);
  EXPECT_EQ(idsOf(notes(filteredNotesProvider)), std::vector<std::string>{"n1"});
}

}  // namespace
}  // namespace jotwell
