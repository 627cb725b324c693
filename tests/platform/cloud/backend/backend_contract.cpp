/*
 * Holds the behaviour tests that every backend must pass, parameterised over BackendKind so each
 * backend supplies its own BackendUnderTest. Calls turns the callback-style Backend API into
 * blocking calls by waiting on a promise. Heard collects watch batches under a mutex so the test
 * thread can wait for them. The tests cover sign-up and sign-in codes, disabled accounts, commits
 * with server time, query order and filters across value kinds, atomic batches and the size limit,
 * per-user path isolation, and watch fan-out to another client.
 */
#include "tests/platform/cloud/backend/backend_contract.h"

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>

namespace jw::cloud::testing {
namespace {

using backend::CommitResult;
using backend::Document;
using backend::DocumentChange;
using backend::Outcome;
using backend::Query;
using backend::Session;
using backend::Write;
using channels::Map;
using channels::ServerTimestamp;

// Blocks the calling thread until the backend answers through the reply callback, or for at most
// 20 seconds. The reply must come at most once, because a second set_value on the same promise
// throws std::future_error.
template <typename T, typename Call>
Outcome<T> wait(Call call) {
  std::promise<Outcome<T>> promise;
  auto result = promise.get_future();
  call([&promise](Outcome<T> outcome) { promise.set_value(std::move(outcome)); });
  if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    ADD_FAILURE() << "the backend did not answer";
    // On timeout the test is marked failed and a deadline-exceeded error is returned, so the
    // caller continues with a failed outcome instead of hanging.
    return backend::CloudError("deadline-exceeded", "no answer");
  }
  return result.get();
}

std::string codeOf(const Outcome<Session>& outcome) {
  // Reduces an outcome to one string so the tables can compare success and failure alike.
  return outcome.ok() ? "ok" : outcome.error().code();
}

// Blocking wrappers bound to one Backend by reference; the backend must outlive this object.
class Calls {
 public:
  explicit Calls(backend::Backend& backend) : backend_(backend) {}
  Outcome<Session> create(const std::string& email, const std::string& password) {
    return wait<Session>([&](auto reply) { backend_.createUser(email, password, reply); });
  }
  Outcome<Session> signIn(const std::string& email, const std::string& password) {
    return wait<Session>([&](auto reply) { backend_.signIn(email, password, reply); });
  }
  Outcome<CommitResult> commit(const std::string& token, std::vector<Write> writes) {
    return wait<CommitResult>(
        [&](auto reply) { backend_.commit(token, share(std::move(writes)), reply); });
  }
  Outcome<std::vector<Document>> run(const std::string& token, const Query& query) {
    return wait<std::vector<Document>>([&](auto reply) { backend_.runQuery(token, query, reply); });
  }
  // A failed query is recorded as a non-fatal failure and yields an empty list, so later size
  // assertions fail without touching absent results.
  std::vector<Document> query(const std::string& token, const Query& q) {
    auto outcome = run(token, q);
    EXPECT_TRUE(outcome.ok()) << (outcome.ok() ? "" : outcome.error().what());
    return outcome.ok() ? outcome.value() : std::vector<Document>{};
  }
  // Every account gets the password "secret1", which later sign-ins in these tests rely on. A
  // failure yields a default Session after recording it.
  Session user(const std::string& email = "ada@example.com") {
    auto outcome = create(email, "secret1");
    EXPECT_TRUE(outcome.ok()) << codeOf(outcome);
    return outcome.ok() ? outcome.value() : Session{};
  }

 private:
  backend::Backend& backend_;
};

// What a watch heard, for waiting on it from the test's thread.
class Heard {
 public:
  std::function<void(std::vector<DocumentChange>)> callback() {
    // Each delivery is stored as one batch and wakes any waiter. The lock is needed because the
    // backend may call this from its own thread.
    return [this](std::vector<DocumentChange> changes) {
      std::lock_guard lock(mutex_);
      batches_.push_back(std::move(changes));
      arrived_.notify_all();
    };
  }
  // Waits up to `limit` for `count` batches, then gives what there is.
  std::vector<std::vector<DocumentChange>> atLeast(
      std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    // Returns when enough batches have arrived or the limit passes, and either way copies what
    // there is. atLeast(0) therefore returns at once, which the watch test uses to check that
    // nothing arrived.
    arrived_.wait_for(lock, limit, [&] { return batches_.size() >= count; });
    return batches_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::vector<DocumentChange>> batches_;
};

TEST_P(BackendContractTest, AccountCreationAndSignInCodes) {
  Calls calls(subject_->backend());
  // Registers ada first, so the "taken, other case" row collides with her.
  EXPECT_EQ(codeOf(calls.create("ada@example.com", "secret1")), "ok");
  struct Case {
    const char* what;
    bool creating;
    const char* email;
    const char* password;
    const char* code;
  };
  // Rows run in order and share backend state. bob is refused at five characters and created at
  // six. The taken row expects emails to match after trimming spaces and ignoring case, and
  // sign-in is expected to ignore case too. A wrong password and an unknown email both give
  // invalid-credential.
  const std::vector<Case> cases = {
      {"no @", true, "ada.example.com", "secret1", "invalid-email"},
      {"no domain dot", true, "ada@example", "secret1", "invalid-email"},
      {"space inside", true, "a da@example.com", "secret1", "invalid-email"},
      {"five characters", true, "bob@example.com", "12345", "weak-password"},
      {"six characters", true, "bob@example.com", "123456", "ok"},
      {"taken, other case", true, " ADA@Example.com ", "secret2", "email-already-in-use"},
      {"right password, other case", false, "Ada@Example.COM", "secret1", "ok"},
      {"wrong password", false, "ada@example.com", "secret2", "invalid-credential"},
      {"unknown e-mail", false, "eve@example.com", "secret1", "invalid-credential"},
      {"bad e-mail", false, "eve", "secret1", "invalid-email"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        codeOf(c.creating ? calls.create(c.email, c.password) : calls.signIn(c.email, c.password)),
        c.code)
        << c.what;
  }
}

TEST_P(BackendContractTest, DisabledAccountsCannotSignIn) {
  Calls calls(subject_->backend());
  calls.user();
  subject_->setUserDisabled("ada@example.com", true);
  // A disabled account with the right password gets user-disabled, while a wrong password still
  // gets invalid-credential. Re-enabling lets sign-in succeed again.
  EXPECT_EQ(codeOf(calls.signIn("ada@example.com", "secret1")), "user-disabled");
  EXPECT_EQ(codeOf(calls.signIn("ada@example.com", "wrong!")), "invalid-credential");
  subject_->setUserDisabled("ada@example.com", false);
  EXPECT_EQ(codeOf(calls.signIn("ada@example.com", "secret1")), "ok");
}

TEST_P(BackendContractTest, CommitFillsInServerTimeAndRunsQueriesInOrder) {
  Calls calls(subject_->backend());
  const Session ada = calls.user();
  const std::string notes = "users/" + ada.account.uid + "/notes";
  // b and a carry server-time placeholders, and c has none.
  auto result = calls.commit(
      ada.token, {Write{Write::Kind::set, notes + "/b", Map{{"t", "b"}, {"at", ServerTimestamp{}}}},
                  Write{Write::Kind::set, notes + "/a", Map{{"t", "a"}, {"at", ServerTimestamp{}}}},
                  Write{Write::Kind::set, notes + "/c", Map{{"t", "c"}, {"pin", true}}}});
  ASSERT_TRUE(result.ok()) << result.error().what();
  ASSERT_EQ(result.value().documents.size(), 3u);
  // Returned documents follow write order, and the placeholder is filled with the commit time
  // itself.
  EXPECT_EQ(result.value().documents[0].data->find("at")->asTimestamp(), result.value().commitTime);
  // The order flag true gives descending order here, as the expected b-before-a shows.
  const auto docs = calls.query(ada.token, Query{notes, {}, Query::Order{"at", true}});
  ASSERT_EQ(docs.size(), 2u);  // "c" has no "at"; equal times tie by path, descending here
  EXPECT_EQ(docs[0].path, notes + "/b");
  EXPECT_EQ(docs[1].path, notes + "/a");
  EXPECT_EQ(docs[0].updateTime, result.value().commitTime);
  // An equality filter with no order matches only c, whose data comes back as written.
  const auto pinned = calls.query(ada.token, Query{notes, {{"pin", true}}, std::nullopt});
  ASSERT_EQ(pinned.size(), 1u);
  EXPECT_EQ(pinned[0].data, (Map{{"t", "c"}, {"pin", true}}));
  // An update merges into the stored document, replacing t and keeping pin. Commit times are
  // expected to strictly increase.
  auto later =
      calls.commit(ada.token, {Write{Write::Kind::update, notes + "/c", Map{{"t", "c2"}}}});
  ASSERT_TRUE(later.ok());
  EXPECT_GT(later.value().commitTime, result.value().commitTime);
  EXPECT_EQ(later.value().documents[0].data, (Map{{"t", "c2"}, {"pin", true}}));
}

// Order and equality over values of every kind, long texts alike in their first few hundred
// bytes, and documents that gain, change or lose the queried fields.
TEST_P(BackendContractTest, QueriesOrderAndFilterValuesOfEveryKind) {
  // Documents lacking the ordered field, such as none, are left out of ordered results.
  Calls calls(subject_->backend());
  const Session ada = calls.user();
  const std::string notes = "users/" + ada.account.uid + "/notes";
  const std::string longText(400, 'x');
  struct Doc {
    const char* id;
    channels::Value k;
    const char* folder;
  };
  const std::vector<Doc> docs = {
      {"text", "b", "x"},   {"long2", longText + "b", "y"},        {"int", 1, "x"},
      {"double", 1.0, "y"}, {"null", channels::Value(), "x"},      {"long1", longText + "a", "x"},
      {"neg", -2.5, "x"},   {"list", channels::List{1, "a"}, "y"}, {"map", Map{{"a", 1}}, "x"},
      {"yes", true, "y"},
  };
  std::vector<Write> writes;
  for (const auto& doc : docs) {
    writes.push_back(
        Write{Write::Kind::set, notes + "/" + doc.id, Map{{"k", doc.k}, {"folder", doc.folder}}});
  }
  writes.push_back(Write{Write::Kind::set, notes + "/none", Map{{"folder", "x"}}});
  ASSERT_TRUE(calls.commit(ada.token, writes).ok());
  const auto ids = [&](const Query& query) {
    std::vector<std::string> found;
    for (const auto& doc : calls.query(ada.token, query)) {
      found.push_back(doc.path.substr(notes.size() + 1));
    }
    return found;
  };
  using Ids = std::vector<std::string>;
  // Ascending order goes null, bool, numbers, text, lists, then maps. The numbers are -2.5 then
  // 1.0 and 1, which tie and fall back to path order. long1 precedes long2 though they differ only
  // at byte 401.
  EXPECT_EQ(ids(Query{notes, {}, Query::Order{"k", false}}),
            (Ids{"null", "yes", "neg", "double", "int", "text", "long1", "long2", "list", "map"}));
  // Folder x in descending order. long2, double, list and yes are in folder y and drop out.
  EXPECT_EQ(ids(Query{notes, {{"folder", "x"}}, Query::Order{"k", true}}),
            (Ids{"map", "long1", "text", "int", "neg", "null"}));
  // Equality crosses integer and floating kinds: 1 matches both int 1 and double 1.0.
  EXPECT_EQ(ids(Query{notes, {{"k", 1}}, std::nullopt}), (Ids{"double", "int"}));
  EXPECT_EQ(ids(Query{notes, {{"k", longText + "b"}, {"folder", "y"}}, std::nullopt}),
            (Ids{"long2"}));
  // A filter matching nothing gives an empty list, not an error.
  EXPECT_EQ(ids(Query{notes, {{"folder", "z"}}, Query::Order{"k", false}}), Ids{});
  // none gains k = 0; set replaces int's whole document, dropping its k; and map is removed.
  ASSERT_TRUE(calls
                  .commit(ada.token, {Write{Write::Kind::update, notes + "/none", Map{{"k", 0}}},
                                      Write{Write::Kind::set, notes + "/int", Map{{"folder", "x"}}},
                                      Write{Write::Kind::remove, notes + "/map", Map{}}})
                  .ok());
  // int now lacks k and map is gone. none's 0 sorts between text and neg's -2.5.
  EXPECT_EQ(ids(Query{notes, {{"folder", "x"}}, Query::Order{"k", true}}),
            (Ids{"long1", "text", "none", "neg", "null"}));
}

TEST_P(BackendContractTest, AFailingBatchLeavesNothingBehind) {
  Calls calls(subject_->backend());
  const Session ada = calls.user();
  const std::string notes = "users/" + ada.account.uid + "/notes";
  ASSERT_TRUE(
      calls.commit(ada.token, {Write{Write::Kind::set, notes + "/keep", Map{{"v", 1}}}}).ok());
  // The third write updates a document that does not exist. The whole batch fails, so the new
  // document and keep's update must not land.
  const auto failed =
      calls.commit(ada.token, {Write{Write::Kind::set, notes + "/new", Map{{"v", 1}}},
                               Write{Write::Kind::update, notes + "/keep", Map{{"v", 2}}},
                               Write{Write::Kind::update, notes + "/missing", Map{{"v", 1}}}});
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().code(), "not-found");
  const auto docs = calls.query(ada.token, Query{notes, {}, std::nullopt});
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].data, (Map{{"v", 1}}));
  // Each update is small enough, but together they would grow the document past 1 MiB.
  const std::string half(600 * 1024, 'x');
  ASSERT_TRUE(
      calls.commit(ada.token, {Write{Write::Kind::update, notes + "/keep", Map{{"a", half}}}})
          .ok());
  // 600 KiB already stored plus another 600 KiB is 1200 KiB, past the 1024 KiB limit. Only the
  // combined size is too big.
  const auto grown =
      calls.commit(ada.token, {Write{Write::Kind::update, notes + "/keep", Map{{"b", half}}}});
  ASSERT_FALSE(grown.ok());
  EXPECT_EQ(grown.error().code(), "invalid-argument");
}

TEST_P(BackendContractTest, RefusesOtherUsersPathsAndUnknownSessions) {
  Calls calls(subject_->backend());
  const Session ada = calls.user();
  const Session bob = calls.user("bob@example.com");
  const std::string adaNote = "users/" + ada.account.uid + "/notes/n";
  struct Case {
    const char* what;
    std::string token;
    std::string path;
    const char* code;
  };
  // Every refusal is permission-denied except the path containing "..", which is rejected as
  // invalid-argument.
  const std::vector<Case> cases = {
      {"other user's tree", bob.token, adaNote, "permission-denied"},
      {"root collection", ada.token, "notes/n", "permission-denied"},
      {"the user document itself", ada.token, "users/" + ada.account.uid, "permission-denied"},
      {"no session", "", adaNote, "permission-denied"},
      {"forged session", "not-a-token", adaNote, "permission-denied"},
      {"bad path", ada.token, "users/" + ada.account.uid + "/notes/../n", "invalid-argument"},
  };
  for (const auto& c : cases) {
    const auto outcome = calls.commit(c.token, {Write{Write::Kind::set, c.path, Map{{"v", 1}}}});
    ASSERT_FALSE(outcome.ok()) << c.what;
    EXPECT_EQ(outcome.error().code(), c.code) << c.what;
  }
  // Reading another user's collection is refused just as writing to it is.
  const auto read = calls.run(bob.token, Query{"users/" + ada.account.uid + "/notes", {}, {}});
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().code(), "permission-denied");
  // After signOut, the same token is treated like an unknown session.
  subject_->backend().signOut(ada.token);
  const auto afterSignOut =
      calls.commit(ada.token, {Write{Write::Kind::set, adaNote, Map{{"v", 1}}}});
  ASSERT_FALSE(afterSignOut.ok());
  EXPECT_EQ(afterSignOut.error().code(), "permission-denied");
}

TEST_P(BackendContractTest, OtherSessionsHearCommitsOfTheirCollectionOnly) {
  Calls calls(subject_->backend());
  Calls other(subject_->otherClient());
  const Session ada = calls.user();
  const Session bob = calls.user("bob@example.com");
  // The other client signs in as ada separately, giving a second session of the same user.
  const auto elsewhere = other.signIn("ada@example.com", "secret1");
  ASSERT_TRUE(elsewhere.ok());
  const std::string notes = "users/" + ada.account.uid + "/notes";
  Heard otherSession;
  Heard committer;
  Heard bobsWatch;
  subject_->otherClient().watch(elsewhere.value().token, notes, otherSession.callback());
  subject_->backend().watch(ada.token, notes, committer.callback());
  // bob watches ada's notes; no batch from this watch is expected.
  subject_->backend().watch(bob.token, notes, bobsWatch.callback());  // refused: not his
  // A watch takes effect some time after the call: commit until the other session hears it.
  for (int i = 0; i < 100 && otherSession.atLeast(1, std::chrono::milliseconds(50)).empty(); ++i) {
    ASSERT_TRUE(
        calls.commit(ada.token, {Write{Write::Kind::set, notes + "/warmup", Map{{"i", i}}}}).ok());
  }
  // Several warm-up commits may each have produced a batch, so the count is taken before the real
  // commit.
  const std::size_t before = otherSession.atLeast(1).size();
  ASSERT_GE(before, 1u);

  // One commit touches notes twice and another collection once; only the two notes changes should
  // reach the watch, as one batch.
  ASSERT_TRUE(calls
                  .commit(ada.token,
                          {Write{Write::Kind::set, notes + "/n", Map{{"v", 1}}},
                           Write{Write::Kind::set, "users/" + ada.account.uid + "/lists/l", Map{}},
                           Write{Write::Kind::remove, notes + "/warmup", {}}})
                  .ok());
  const auto heard = otherSession.atLeast(before + 1);
  ASSERT_EQ(heard.size(), before + 1);
  const std::vector<DocumentChange>& last = heard.back();
  ASSERT_EQ(last.size(), 2u);  // the list is in another collection
  // Changes come in write order, and a removal carries no data.
  EXPECT_EQ(last[0].path, notes + "/n");
  EXPECT_EQ(last[0].data, (Map{{"v", 1}}));
  EXPECT_EQ(last[1].path, notes + "/warmup");
  EXPECT_FALSE(last[1].data.has_value());
  // The committing session's own watch hears none of its commits, and bob's refused watch hears
  // nothing.
  EXPECT_TRUE(committer.atLeast(0).empty());
  EXPECT_TRUE(bobsWatch.atLeast(0).empty());
}

}  // namespace

// The name carried by each BackendKind becomes the instantiation's test-name suffix, so it must be
// a valid googletest name of letters, digits and underscores.
std::string backendName(const ::testing::TestParamInfo<BackendKind>& info) {
  return info.param.name;
}

}  // namespace jw::cloud::testing
