#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cloud/backend/backend.h"
#include "platform/cloud/server/account_service.h"

namespace jw::cloud::server {

class PgConnection;
struct PgStatement;

// One batch of writes to commit, as a session sent it.
struct CommitRequest {
  std::string token;
  std::string batchId;
  std::vector<backend::Write> writes;
};

// One commit's document state as the change log keeps it.
struct LoggedChange {
  std::int64_t seq = 0;
  std::int64_t origin = 0;  // the committing session
  backend::DocumentChange change;
};

// Documents, commits and the change log in PostgreSQL, with the embedded backend's rules. Each
// batch is applied whole or not at all, once per (uid, batch id): a batch sent again returns the
// first commit's result. The commit's notice is the caller's to announce once it is made.
// Thread-safe; every call works on the connection it is given.
class DocumentService {
 public:
  struct Committed {
    backend::CommitResult result;
    std::int64_t seq = 0;
    bool replayed = false;  // the batch had been applied before
    std::string uid;        // whose documents
    // What to announce on the change channel (see Notifier); empty for a replayed batch.
    std::string notice;
  };

  // The commit of the session behind `token`; throws CloudError as the embedded backend does,
  // "permission-denied" for a token of no valid session.
  Committed commit(PgConnection& db, std::string_view token, const std::string& batchId,
                   const std::vector<backend::Write>& writes);
  // Several sessions' batches in one transaction, numbered and applied as if committed one
  // after another in the given order, each with its own outcome: a refused batch leaves nothing
  // behind and the others are made all the same. The batch ids must differ. Throws CloudError
  // when the transaction itself fails: then none of them is made.
  std::vector<backend::Outcome<Committed>> commitTogether(
      PgConnection& db, const std::vector<CommitRequest>& batches);
  std::vector<backend::Document> run(PgConnection& db, const Caller& caller,
                                     const backend::Query& query);
  // Gives the stored documents their field index when the index is new (a database from before
  // it), under the schema's lock so that processes starting together do it once.
  void indexExisting(PgConnection& db);
  // The account's latest commit number.
  std::int64_t latestSeq(PgConnection& db, const std::string& uid);
  // Logged changes of the account with a number in (after, upTo], oldest first; with a
  // collection, only the documents directly inside it.
  // The logged changes of each account numbered after its position, oldest first, in one round
  // trip; accounts without any are left out.
  std::map<std::string, std::vector<LoggedChange>> changesSince(
      PgConnection& db, const std::map<std::string, std::int64_t>& positions);
  std::vector<LoggedChange> changes(PgConnection& db, const std::string& uid, std::int64_t after,
                                    std::int64_t upTo, const std::string& collection = {});

  // How many commits of an account the change log keeps at least for resuming live queries;
  // older ones are removed every kTrimEvery commits.
  static constexpr std::int64_t kKeptCommits = 1000;
  static constexpr std::int64_t kTrimEvery = 64;

 private:
  struct Round;
  // One batch of commitTogether(), after the first round trip.
  Committed apply(const CommitRequest& batch, const Caller& caller, Round& round);
  // The second round trip's statements, but for COMMIT; `before`: the accounts' numbers then.
  static std::vector<PgStatement> lastStatements(const Round& round,
                                                 const std::map<std::string, std::int64_t>& before);
  channels::Timestamp nextCommitTime();

  std::mutex clockMutex_;
  channels::Timestamp lastCommitTime_;
};

}  // namespace jw::cloud::server
