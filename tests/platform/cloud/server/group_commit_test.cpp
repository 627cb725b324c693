/*
 * Tests DocumentService's commits against the shared PostgreSQL database: several sessions'
 * batches committed together in one call, and one batch too large for a single statement. Each
 * test resets the shared service, creates accounts with AccountService, and checks both the
 * returned outcomes and the accounts, changes, batches, documents and document_fields tables.
 */
#include <gtest/gtest.h>

#include "platform/cloud/server/account_service.h"
#include "platform/cloud/server/document_service.h"
#include "platform/cloud/server/pg.h"
#include "tests/platform/cloud/server/service_fixture.h"

namespace jw::cloud::testing {
namespace {

using backend::Write;
using channels::Map;
using server::CommitRequest;

// Few key-derivation rounds keep account creation quick.
server::AccountRules quickRules() {
  server::AccountRules rules;
  rules.pbkdf2Iterations = 10;
  return rules;
}

server::PgConnection& sql() {
  return CloudService::shared().sql();
}

// Runs a query with one text parameter and reads the integer in the first row and column.
std::int64_t number(const std::string& query, const std::string& parameter) {
  return sql().exec(query, server::PgParams().text(parameter)).integer(0, 0);
}

// Several sessions' batches in one transaction come out as if committed one after another:
// numbered in order per account, a later batch seeing an earlier one's document, and a refused
// batch leaving nothing behind while the others are made.
TEST(GroupCommitTest, BatchesMadeTogetherEachKeepTheirOwnOutcome) {
  CloudService::shared().reset();
  server::AccountService accounts(quickRules());
  server::DocumentService documents;
  const auto ada = accounts.create(sql(), "ada@example.com", "correct horse");
  // A second sign-in gives the same account a second session.
  const auto adaElsewhere = accounts.signIn(sql(), "ada@example.com", "correct horse", "::1");
  const auto bob = accounts.create(sql(), "bob@example.com", "correct horse");
  const std::string adaNotes = "users/" + ada.account.uid + "/notes/";
  const std::string bobNotes = "users/" + bob.account.uid + "/notes/";
  // This commit takes the account's number 1 and is sent again as the last batch below.
  const auto first = documents.commit(sql(), ada.token, "a0",
                                      {Write{Write::Kind::set, adaNotes + "x", Map{{"v", 0}}}});

  // Seven batches go in one call, and each gets its own outcome, in the same order.
  const auto outcomes = documents.commitTogether(
      sql(),
      {
          CommitRequest{ada.token, "a1", {Write{Write::Kind::set, adaNotes + "x", Map{{"v", 1}}}}},
          CommitRequest{
              bob.token, "b1", {Write{Write::Kind::update, bobNotes + "none", Map{{"v", 1}}}}},
          CommitRequest{adaElsewhere.token,
                        "a2",
                        {Write{Write::Kind::update, adaNotes + "x", Map{{"w", 2}}}}},
          CommitRequest{"no session", "c1", {Write{Write::Kind::set, adaNotes + "y", Map{}}}},
          CommitRequest{bob.token, "b2", {Write{Write::Kind::set, adaNotes + "y", Map{}}}},
          CommitRequest{bob.token, "b3", {Write{Write::Kind::set, bobNotes + "y", Map{{"v", 3}}}}},
          CommitRequest{ada.token, "a0", {Write{Write::Kind::set, adaNotes + "x", Map{{"v", 0}}}}},
      });

  ASSERT_EQ(outcomes.size(), 7u);
  const std::vector<std::string> codes{
      "ok", "not-found", "ok", "permission-denied", "permission-denied", "ok", "ok"};
  // Expected codes: b1 updates a missing document, c1 has no valid session and b2 writes under the
  // other account's path; the rest succeed.
  for (std::size_t i = 0; i < codes.size(); ++i) {
    EXPECT_EQ(outcomes[i].ok() ? "ok" : outcomes[i].error().code(), codes[i]) << "batch " << i;
  }
  // The first account goes on from 1: a1 gets 2, and a2, through the second session, gets 3; b3 is
  // the second account's first commit, so it gets 1.
  EXPECT_EQ(outcomes[0].value().seq, 2);
  EXPECT_EQ(outcomes[2].value().seq, 3);
  EXPECT_EQ(outcomes[5].value().seq, 1);
  // a0 was already committed, so it is replayed with its first commit time and takes no new
  // number.
  EXPECT_TRUE(outcomes[6].value().replayed);
  EXPECT_EQ(outcomes[6].value().result.commitTime, first.result.commitTime);
  // Commit times rise in the order the batches were given.
  EXPECT_LT(outcomes[0].value().result.commitTime, outcomes[2].value().result.commitTime);
  // The update started from the set before it in the same transaction.
  EXPECT_EQ(outcomes[2].value().result.documents.at(0).data, (Map{{"v", 1}, {"w", 2}}));
  // Both a1 and a2 changed x, yet it stays one row.
  EXPECT_EQ(sql()
                .exec("SELECT data FROM documents WHERE path = $1",
                      server::PgParams().text(adaNotes + "x"))
                .rows(),
            1);
  // The numbers taken match the commits made: 3 for the first account and 1 for the second; the
  // three change rows come from a0, a1 and a2, and the replay adds none.
  EXPECT_EQ(number("SELECT change_seq FROM accounts WHERE uid = $1", ada.account.uid), 3);
  EXPECT_EQ(number("SELECT change_seq FROM accounts WHERE uid = $1", bob.account.uid), 1);
  EXPECT_EQ(number("SELECT count(*)::bigint FROM changes WHERE uid = $1", ada.account.uid), 3);
  // Refused batches are not remembered: sent again, they are judged again.
  EXPECT_EQ(number("SELECT count(*)::bigint FROM batches WHERE batch = $1", "b1"), 0);
  EXPECT_EQ(number("SELECT count(*)::bigint FROM batches WHERE batch = $1", "b2"), 0);
  // b2's document was not made.
  EXPECT_EQ(number("SELECT count(*)::bigint FROM documents WHERE path = $1", adaNotes + "y"), 0);
}

// More rows than PostgreSQL takes parameters for in one statement: split, and still one commit.
TEST(GroupCommitTest, ABatchOfThousandsOfWritesIsMadeWhole) {
  CloudService::shared().reset();
  server::AccountService accounts(quickRules());
  server::DocumentService documents;
  const auto ada = accounts.create(sql(), "ada@example.com", "correct horse");
  std::vector<Write> writes;
  // The batch holds 4000 notes, each with the fields title and n.
  for (int i = 0; i < 4000; ++i) {
    writes.push_back(Write{Write::Kind::set,
                           "users/" + ada.account.uid + "/notes/n" + std::to_string(i),
                           Map{{"title", "note"}, {"n", i}}});
  }
  const auto committed = documents.commit(sql(), ada.token, "big", writes);
  // It is still a single commit, the account's first number.
  EXPECT_EQ(committed.seq, 1);
  EXPECT_EQ(number("SELECT count(*)::bigint FROM documents WHERE collection = $1",
                   "users/" + ada.account.uid + "/notes"),
            4000);
  EXPECT_EQ(number("SELECT count(*)::bigint FROM changes WHERE uid = $1", ada.account.uid), 4000);
  // There is one field row for n per note.
  EXPECT_EQ(number("SELECT count(*)::bigint FROM document_fields WHERE field = $1", "n"), 4000);
}

}  // namespace
}  // namespace jw::cloud::testing
