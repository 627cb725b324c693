/*
 * Exercises NotesService against CloudHarness, a test cloud backend driven by a RunLoop, with
 * ScopedClock fixing the client clock. SetUp creates a fresh user for each test, so every path
 * lies under that user's id. Each test acts through the service, then checks the documents the
 * server holds via stored() and the recorded batches via commits(). Each recorded write gives a
 * path, a kind and the written keys. Streams are observed with StreamRecorder and advanced with
 * runUntil until a condition holds. The tests pin down the signed-in requirement, whole-document
 * upserts, notes stream ordering and incremental reading, board-only updates, offline board moves,
 * folder listing, and folder deletion in one batch.
 */
#include "services/notes_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>

#include "platform/async/errors.h"
#include "platform/async/run_loop.h"
#include "tests/app/support/scoped_clock.h"
#include "tests/app/support/stream_recorder.h"
#include "tests/support/cloud_harness.h"

namespace jotwell {
namespace {

using jw::cloud::CloudDatabase;
using jw::cloud::Map;
using jw::cloud::Timestamp;
using jw::cloud::Value;
using jw::cloud::testing::CommittedWrite;
using Commit = std::vector<CommittedWrite>;

// Microseconds; the 123'456 sub-second part lets tests see the microsecond to nanosecond
// conversion in stored Timestamps.
constexpr std::int64_t kNow = 1'734'000'000'123'456;
// The twelve keys a full note write carries, in the order the commit log records them.
const std::vector<std::string> kNoteKeys = {"title",         "body",      "type",
                                            "items",         "tags",      "folderId",
                                            "reminderAt",    "pinned",    "pipelineAddedAt",
                                            "pipelineStage", "createdAt", "updatedAt"};

DateTime at(std::int64_t micros) {
  return DateTime::fromMicrosecondsSinceEpoch(micros);
}

// updatedAt is a year before kNow, so a stored updatedAt equal to kNow shows that the service
// restamped it.
Note makeNote(std::string id, std::optional<std::string> folderId = std::nullopt) {
  return Note(Note::Fields{.id = std::move(id),
                           .title = "Title",
                           .body = "Body",
                           .tags = {"t"},
                           .folderId = std::move(folderId),
                           .createdAt = at(1'000'000),
                           .updatedAt = at(kNow - 365LL * 24 * 3600 * 1'000'000)});
}

std::vector<std::string> idsOf(const NoteList& notes) {
  std::vector<std::string> ids;
  for (const Note& note : *notes) {
    ids.push_back(note.id());
  }
  return ids;
}

class NotesServiceTest : public ::testing::Test {
 protected:
  // The new user is signed in afterwards, since later writes succeed until a test signs out.
  void SetUp() override { uid_ = cloud_.createUser().uid; }

  std::string notePath(const std::string& id) const { return "users/" + uid_ + "/notes/" + id; }
  jw::cloud::CollectionReference notes() const {
    return CloudDatabase::instance().collection("users/" + uid_ + "/notes");
  }
  // The stored fields of a note, as the server holds them.
  Map stored(const std::string& id) {
    // Reads from the server source, so writes still pending locally are not seen; a missing id
    // adds a test failure and returns an empty map instead of throwing.
    for (const auto& doc : cloud_.wait(notes().get(jw::cloud::Source::server)).docs) {
      if (doc.id() == id) {
        return doc.data();
      }
    }
    ADD_FAILURE() << "no note " << id;
    return {};
  }
  template <typename T>
  std::string failureOf(jw::async::Future<T> future) {
    try {
      cloud_.wait(std::move(future));
    } catch (const std::exception& e) {
      return e.what();
    }
    return "no failure";
  }

  // Members are constructed in this order, so the clock and the harness exist before the service
  // fetches CloudDatabase::instance().
  testing::ScopedClock clock_{kNow};
  jw::async::RunLoop loop_;
  jw::cloud::testing::CloudHarness cloud_{loop_};
  NotesService service_{CloudDatabase::instance()};
  std::string uid_;
};

TEST_F(NotesServiceTest, WithoutAUserFailsAndWritesNothing) {
  // One real commit comes first, so the count taken afterwards proves the failing calls add none.
  cloud_.wait(service_.upsertNote(makeNote("n1")));
  const std::size_t commits = cloud_.commits().size();
  cloud_.signOut();

  // The streams and deleteNote throw StateError at call time, while the other writes return a
  // future that fails with the same message.
  EXPECT_THROW(service_.notesStream(), jw::async::StateError);
  EXPECT_THROW(service_.foldersStream(), jw::async::StateError);
  EXPECT_THROW(service_.deleteNote("n1"), jw::async::StateError);
  const std::string notSignedIn = "Bad state: Not signed in";
  EXPECT_EQ(failureOf(service_.upsertNote(makeNote("n2"))), notSignedIn);
  EXPECT_EQ(failureOf(service_.togglePipeline("n1", true)), notSignedIn);
  EXPECT_EQ(failureOf(service_.setPipelineStage("n1", PipelineStage::complete)), notSignedIn);
  EXPECT_EQ(failureOf(service_.createFolder("Work")), notSignedIn);
  EXPECT_EQ(failureOf(service_.deleteFolder("f1")), notSignedIn);
  EXPECT_EQ(cloud_.commits().size(), commits);
}

TEST_F(NotesServiceTest, UpsertReplacesTheWholeDocumentStampedByTheClientClock) {
  // The extra key addedByOthers must vanish, showing that an upsert sets the whole document rather
  // than merging.
  cloud_.wait(notes().doc("n1").set(Map{{"title", "Old"}, {"addedByOthers", true}}));
  const Note note = makeNote("n1");

  cloud_.wait(service_.upsertNote(note));

  Map expected = note.toFirestore();
  // Only updatedAt differs from the note: kNow, 1'734'000'000'123'456 microseconds, is stored as
  // 1'734'000'000 seconds and 123'456'000 nanoseconds.
  expected.set("updatedAt", Timestamp{1'734'000'000, 123'456'000});
  EXPECT_EQ(stored("n1"), expected);
  EXPECT_EQ(cloud_.commits().back(), (Commit{{notePath("n1"), "set", kNoteKeys}}));
}

TEST_F(NotesServiceTest, UpsertOfATimeOutOfRangeFailsBeforeSending) {
  Note::Fields fields = makeNote("n1").fields();
  fields.reminderAt = at(kTimestampEndSeconds * 1'000'000);
  // The call returns a future; the conversion failure surfaces only on waiting, and no commit is
  // recorded.
  auto write = service_.upsertNote(Note(fields));
  EXPECT_THROW(cloud_.wait(write), std::out_of_range);
  EXPECT_TRUE(cloud_.commits().empty());
}

TEST_F(NotesServiceTest, NotesStreamGivesNewestFirstAndOutlivesABadDocument) {
  testing::StreamRecorder<NoteList> recorder(service_.notesStream());
  // Each note is written at a different clock time, so the list follows updatedAt: b at 300, c at
  // 200, a at 100 seconds.
  for (const auto& [id, time] : {std::pair{"a", 100}, std::pair{"b", 300}, std::pair{"c", 200}}) {
    clock_.set(time * 1'000'000LL);
    cloud_.wait(service_.upsertNote(makeNote(id)));
  }
  // A document without updatedAt never appears in the list, which is why the wait is for three
  // notes and not four.
  cloud_.wait(notes().doc("unordered").set(Map{{"title", "no updatedAt"}}));
  ASSERT_TRUE(cloud_.runUntil(
      [&] { return !recorder.values.empty() && idsOf(recorder.values.back()).size() == 3; }));
  EXPECT_EQ(idsOf(recorder.values.back()), (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(recorder.values.back()->front().updatedAt(), at(300'000'000));
  EXPECT_EQ(recorder.values.back()->front().tags(), std::vector<std::string>{"t"});

  // A string in pinned makes the stream report an error naming the field instead of ending. Once
  // pinned is updated to true, the list resumes with that note first, its updatedAt of 400 seconds
  // being newest.
  cloud_.wait(notes().doc("bad").set(Map{{"updatedAt", Timestamp{400, 0}}, {"pinned", "yes"}}));
  ASSERT_TRUE(cloud_.runUntil([&] { return !recorder.errors.empty(); }));
  EXPECT_NE(recorder.errors.back().find("\"pinned\""), std::string::npos) << recorder.errors.back();

  cloud_.wait(notes().doc("bad").update(Map{{"pinned", true}}));
  ASSERT_TRUE(cloud_.runUntil([&] { return idsOf(recorder.values.back()).size() == 4; }));
  EXPECT_EQ(idsOf(recorder.values.back()), (std::vector<std::string>{"bad", "b", "c", "a"}));
  EXPECT_TRUE((*recorder.values.back())[0].pinned());
}

// Each snapshot reads only the notes whose documents changed: the others are the very notes of
// the list before (their fields shared), a changed note has its new value, a removed one is gone.
TEST_F(NotesServiceTest, NotesStreamReadsOnlyTheNotesThatChanged) {
  testing::StreamRecorder<NoteList> recorder(service_.notesStream());
  for (const auto& [id, time] : {std::pair{"a", 100}, std::pair{"b", 200}, std::pair{"c", 300}}) {
    clock_.set(time * 1'000'000LL);
    cloud_.wait(service_.upsertNote(makeNote(id)));
  }
  struct Step {
    const char* what;
    std::function<jw::async::Future<void>()> change;
    std::vector<std::pair<std::string, std::string>> shown;  // id and title, newest first
    std::vector<std::string> kept;                           // the same notes as before
  };
  const auto retitled = [&](const char* id, const char* title) {
    Note::Fields fields = makeNote(id).fields();
    fields.title = title;
    return service_.upsertNote(Note(std::move(fields)));
  };
  // The clock keeps rising from 400 seconds, so a changed or added note moves to the front.
  const Step steps[] = {
      {"one changed",
       [&] { return retitled("a", "New a"); },
       {{"a", "New a"}, {"c", "Title"}, {"b", "Title"}},
       {"b", "c"}},
      {"one removed",
       [&] { return service_.deleteNote("c"); },
       {{"a", "New a"}, {"b", "Title"}},
       {"a", "b"}},
      {"one added",
       [&] { return service_.upsertNote(makeNote("d")); },
       {{"d", "Title"}, {"a", "New a"}, {"b", "Title"}},
       {"a", "b"}},
  };
  const auto shown = [](const NoteList& notes) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const Note& note : *notes) {
      pairs.emplace_back(note.id(), note.title());
    }
    return pairs;
  };
  ASSERT_TRUE(cloud_.runUntil(
      [&] { return !recorder.values.empty() && recorder.values.back()->size() == 3; }));
  std::int64_t time = 400;
  for (const Step& step : steps) {
    // Runs the loop for 50 ms with no stop condition, so pending snapshots arrive and before is
    // the settled list.
    cloud_.runUntil([] { return false; }, std::chrono::milliseconds(50));  // settled
    const NoteList before = recorder.values.back();
    // The post-increment gives each step a distinct, later clock value.
    clock_.set(time++ * 1'000'000LL);
    cloud_.wait(step.change());
    ASSERT_TRUE(cloud_.runUntil([&] { return shown(recorder.values.back()) == step.shown; }))
        << step.what;
    for (const std::string& id : step.kept) {
      // Compares the addresses of each kept note's fields, so an equal-valued copy fails and only
      // shared fields pass.
      const auto find = [&id](const NoteList& notes) {
        return &std::find_if(notes->begin(), notes->end(), [&id](const Note& n) {
                  return n.id() == id;
                })->fields();
      };
      EXPECT_EQ(find(recorder.values.back()), find(before)) << step.what << ": " << id;
    }
  }
}

TEST_F(NotesServiceTest, PipelineMovesUpdateOnlyTheBoardKeys) {
  cloud_.wait(service_.upsertNote(makeNote("n1")));
  const std::string path = notePath("n1");

  // Adding to the board writes the stage ideas and a pipelineAddedAt together with updatedAt.
  cloud_.wait(service_.togglePipeline("n1", true));
  const Map added = stored("n1");
  EXPECT_EQ(*added.find("pipelineStage"), Value("ideas"));
  ASSERT_TRUE(added.find("pipelineAddedAt")->isTimestamp());
  EXPECT_TRUE(added.find("updatedAt")->isTimestamp());

  cloud_.wait(service_.setPipelineStage("n1", PipelineStage::finalStages));
  const Map moved = stored("n1");
  EXPECT_EQ(*moved.find("pipelineStage"), Value("final_stages"));
  // Moving between stages keeps the original pipelineAddedAt.
  EXPECT_EQ(*moved.find("pipelineAddedAt"), *added.find("pipelineAddedAt"));

  cloud_.wait(service_.togglePipeline("n1", false));
  const Map removed = stored("n1");
  // Removing sets both board keys to null while the rest of the note stays.
  EXPECT_EQ(*removed.find("pipelineStage"), Value(nullptr));
  EXPECT_EQ(*removed.find("pipelineAddedAt"), Value(nullptr));
  EXPECT_EQ(*removed.find("title"), Value("Title"));

  // Commit 0 is the upsert; each board move is a single update of only its keys, and the stage
  // move leaves pipelineAddedAt out.
  const auto commits = cloud_.commits();
  ASSERT_EQ(commits.size(), 4u);
  EXPECT_EQ(commits[1],
            (Commit{{path, "update", {"pipelineAddedAt", "pipelineStage", "updatedAt"}}}));
  EXPECT_EQ(commits[2], (Commit{{path, "update", {"pipelineStage", "updatedAt"}}}));
  EXPECT_EQ(commits[3],
            (Commit{{path, "update", {"pipelineAddedAt", "pipelineStage", "updatedAt"}}}));
}

// Offline, the server's time of a board move is not known: the note reads as off the board, and
// its change time as the time of reading, until the server's time arrives.
TEST_F(NotesServiceTest, ABoardMoveShowsOnceTheServerHasStampedIt) {
  cloud_.wait(service_.upsertNote(makeNote("n1")));
  testing::StreamRecorder<NoteList> recorder(service_.notesStream());
  ASSERT_TRUE(cloud_.runUntil([&] { return !recorder.values.empty(); }));

  // With the backend unreachable the write stays pending and the stream shows the local view.
  cloud_.setBackendReachable(false);
  clock_.set(kNow + 60'000'000);
  auto move = service_.togglePipeline("n1", true);
  // Seeing the new clock value as updatedAt shows the pending move has reached the stream.
  ASSERT_TRUE(cloud_.runUntil(
      [&] { return recorder.values.back()->front().updatedAt() == at(kNow + 60'000'000); }));
  EXPECT_EQ(recorder.values.back()->front().pipelineAddedAt(), std::nullopt);
  EXPECT_EQ(recorder.values.back()->front().pipelineStage(), std::nullopt);
  // The future completes only once the backend takes the write, not on the local change.
  EXPECT_FALSE(move.isDone());

  cloud_.setBackendReachable(true);
  cloud_.wait(move);
  ASSERT_TRUE(cloud_.runUntil(
      [&] { return recorder.values.back()->front().pipelineAddedAt().has_value(); }));
  EXPECT_EQ(recorder.values.back()->front().pipelineStage(), PipelineStage::ideas);
  // Reading the unstamped state never raised a stream error.
  EXPECT_TRUE(recorder.errors.empty());
}

TEST_F(NotesServiceTest, FoldersAreCreatedWithTheirNameAsGivenAndListedByName) {
  testing::StreamRecorder<std::vector<Folder>> recorder(service_.foldersStream());
  std::vector<std::string> ids;
  // Names are kept as given, with no trimming or case folding, so the blank name stays three
  // spaces.
  for (const char* name : {"apple", "Work", "   "}) {
    ids.push_back(cloud_.wait(service_.createFolder(name)));
  }

  for (const std::string& id : ids) {
    // Each generated id is 20 alphanumeric characters.
    EXPECT_EQ(id.size(), 20u);
    EXPECT_TRUE(std::all_of(id.begin(), id.end(), [](char c) { return std::isalnum(c); })) << id;
  }
  const std::string folders = "users/" + uid_ + "/folders/";
  // A folder write sets only name, color and createdAt.
  EXPECT_EQ(cloud_.commits().back(),
            (Commit{{folders + ids[2], "set", {"name", "color", "createdAt"}}}));
  ASSERT_TRUE(cloud_.runUntil(
      [&] { return !recorder.values.empty() && recorder.values.back().size() == 3; }));
  const DateTime created = at(kNow);
  // The list is by name in byte order: a space sorts before upper case and upper case before
  // lower, so the blank name leads and apple comes last. Each folder has the same color and the
  // clock's createdAt.
  EXPECT_EQ(recorder.values.back(), (std::vector<Folder>{{ids[2], "   ", "#3F51B5", created},
                                                         {ids[1], "Work", "#3F51B5", created},
                                                         {ids[0], "apple", "#3F51B5", created}}));
}

TEST_F(NotesServiceTest, DeletingAFolderMovesItsNotesOutInTheSameBatch) {
  const std::string folder = cloud_.wait(service_.createFolder("Work"));
  const std::string other = cloud_.wait(service_.createFolder("Home"));
  for (const char* id : {"n1", "n2"}) {
    cloud_.wait(service_.upsertNote(makeNote(id, folder)));
  }
  cloud_.wait(service_.upsertNote(makeNote("elsewhere", other)));
  // A note that cannot be read does not stop the deletion.
  cloud_.wait(notes().doc("bad").set(Map{{"title", 42}, {"folderId", folder}}));
  // Kept to show that the deletion changes folderId alone.
  const Map n1Before = stored("n1");

  cloud_.wait(service_.deleteFolder(folder));

  // The folder's notes, the unreadable one included, get a null folderId in the same commit as the
  // folder delete, which comes last. The order of the note updates is not fixed, hence the set.
  const Commit commit = cloud_.commits().back();
  ASSERT_EQ(commit.size(), 4u);
  std::set<std::string> updated;
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(commit[i].kind, "update");
    EXPECT_EQ(commit[i].fieldKeys, std::vector<std::string>{"folderId"});
    updated.insert(commit[i].path);
  }
  EXPECT_EQ(updated, (std::set<std::string>{notePath("n1"), notePath("n2"), notePath("bad")}));
  EXPECT_EQ(commit[3], (CommittedWrite{"users/" + uid_ + "/folders/" + folder, "delete", {}}));

  Map n1Expected = n1Before;
  n1Expected.set("folderId", nullptr);
  EXPECT_EQ(stored("n1"), n1Expected);
  // A note in another folder is left untouched.
  EXPECT_EQ(*stored("elsewhere").find("folderId"), Value(other));

  // Deleting the second folder repeats the pattern with its single note.
  cloud_.wait(service_.deleteFolder(other));
  EXPECT_EQ(cloud_.commits().back().back().path, "users/" + uid_ + "/folders/" + other);
  EXPECT_EQ(cloud_.commits().back().size(), 2u);  // "elsewhere" and the folder
}

TEST_F(NotesServiceTest, DeletingAnEmptyFolderCommitsOnlyItsDelete) {
  const std::string folder = cloud_.wait(service_.createFolder("Empty"));
  // With no notes in the folder the batch holds only the delete.
  cloud_.wait(service_.deleteFolder(folder));
  EXPECT_EQ(cloud_.commits().back(),
            (Commit{{"users/" + uid_ + "/folders/" + folder, "delete", {}}}));
}

TEST_F(NotesServiceTest, DeleteNoteRemovesItsDocumentAlone) {
  cloud_.wait(service_.upsertNote(makeNote("n1")));
  cloud_.wait(service_.upsertNote(makeNote("n2")));
  // Only the named note's document is deleted; the other note stays.
  cloud_.wait(service_.deleteNote("n1"));
  EXPECT_EQ(cloud_.commits().back(), (Commit{{notePath("n1"), "delete", {}}}));
  EXPECT_EQ(cloud_.wait(notes().get()).docs.size(), 1u);
}

}  // namespace
}  // namespace jotwell
