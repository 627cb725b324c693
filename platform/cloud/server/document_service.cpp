/*
 * Stores each user's documents in PostgreSQL, commits batches of writes (several clients' at once)
 * and answers queries. commitTogether() sends one round of reads and locks, apply() judges each
 * batch against the Round built from those reads, and lastStatements() turns what the accepted
 * batches leave into the writes sent with the commit. Each accepted batch is logged in changes
 * under its account's next number, and changes() and changesSince() read that log back. run()
 * finds query candidates through the document_fields index, and indexExisting() fills that index
 * when documents exist but no field rows do.
 */
#include "platform/cloud/server/document_service.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <set>

#include "platform/cloud/backend/document_codec.h"
#include "platform/cloud/backend/document_rules.h"
#include "platform/cloud/backend/paths.h"
#include "platform/cloud/backend/value_order.h"
#include "platform/cloud/server/change_notice.h"
#include "platform/cloud/server/order_key.h"
#include "platform/cloud/server/pg.h"
#include "platform/cloud/server/row_statements.h"
#include "platform/cloud/server/schema.h"
#include "platform/cloud/wire/protocol.h"

namespace jw::cloud::server {
namespace {

using backend::CloudError;
using backend::Write;

// apply() checks the id's size() against this, so the limit counts bytes of the string.
constexpr std::size_t kMaxBatchIdLength = 64;

channels::Timestamp timestampOf(const PgResult& rows, int row, int column) {
  // The seconds are at `column` and the nanoseconds in the column after it.
  return channels::Timestamp{rows.integer(row, column),
                             static_cast<std::int32_t>(rows.integer(row, column + 1))};
}

// From the columns seq, origin, path, data, seconds, nanos.
LoggedChange loggedFrom(const PgResult& rows, int row, int first) {
  LoggedChange entry{rows.integer(row, first), rows.integer(row, first + 1),
                     backend::DocumentChange{rows.text(row, first + 2), std::nullopt,
                                             timestampOf(rows, row, first + 4)}};
  // A null data column means the change left no document, which is how apply() logs a deletion.
  if (!rows.isNull(row, first + 3)) {
    entry.change.data = backend::decodeDocument(rows.bytes(row, first + 3));
  }
  return entry;
}

// One row per field of the document: its collection, name and order key.
RowStatements fieldRows() {
  // No tail: each statement is a plain multi-row INSERT.
  return RowStatements("INSERT INTO document_fields (path, collection, field, key) VALUES",
                       {"text", "text", "text", "bytea"}, "");
}

void addFieldRows(RowStatements& rows, const std::string& path, const std::string& collection,
                  const channels::Map& data) {
  for (const auto& [field, value] : data) {
    auto key = orderKey(value);
    // Keys are cut to kMaxIndexedKey bytes, so two long values with the same prefix share one
    // index key; run() filters and sorts again on the full documents.
    key.resize(std::min(key.size(), kMaxIndexedKey));
    rows.row().text(path).text(collection).text(field).bytes(key);
  }
}

// The rows' paths (or other texts) as a statement `head` ... `tail` around an IN list.
RowStatements textList(const std::string& head, const std::string& tail = ")") {
  return RowStatements(head, {"text"}, tail);
}

// The query's candidates, from the field index when it orders or filters: every document that
// holds the order field and whose filtered fields have the filters' keys (exact for values
// whose keys are no longer than kMaxIndexedKey bytes), in the index's order.
PgStatement candidates(const backend::Query& query) {
  PgStatement statement;
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> filters;
  for (const auto& filter : query.filters) {
    auto key = orderKey(filter.value);
    key.resize(std::min(key.size(), kMaxIndexedKey));
    filters.emplace_back(filter.field, std::move(key));
  }
  statement.params.text(query.collectionPath);
  // With neither order nor filters the index is not needed, and every document of the collection
  // is a candidate.
  if (!query.order && filters.empty()) {
    statement.sql = "SELECT path, data, seconds, nanos FROM documents WHERE collection = $1";
    return statement;
  }
  // The first index scan orders (or, without an order, filters); each filter joins one more.
  std::string from;
  std::string where;
  int parameter = 2;
  // Where `alias` is the index row of the next field parameter (and, with a key, of the key
  // parameter after it) in the collection.
  const auto fieldRow = [&](const std::string& alias, bool withKey) {
    // Parameters are numbered as they are taken, so each params push has to come just before the
    // fieldRow() call that uses it.
    const std::string name = "$" + std::to_string(parameter++);
    std::string condition = alias + ".collection = $1 AND md5(" + alias + ".field) = md5(" + name +
                            "::text) AND " + alias + ".field = " + name;
    if (withKey) {
      condition += " AND " + alias + ".key = $" + std::to_string(parameter++);
    }
    return condition;
  };
  std::size_t first = 0;
  if (query.order) {
    statement.params.text(query.order->field);
    where = fieldRow("f0", false);
  } else {
    statement.params.text(filters[0].first).bytes(filters[0].second);
    where = fieldRow("f0", true);
    first = 1;
  }
  for (std::size_t i = first; i < filters.size(); ++i) {
    const std::string alias = "f" + std::to_string(i + 1);
    statement.params.text(filters[i].first).bytes(filters[i].second);
    const std::string on = fieldRow(alias, true);
    from += " JOIN document_fields " + alias + " ON " + alias + ".path = f0.path AND " + on;
  }
  // The path breaks ties between equal keys, in the same direction as the key.
  const std::string direction = query.order && query.order->descending ? " DESC" : "";
  statement.sql = "SELECT d.path, d.data, d.seconds, d.nanos FROM document_fields f0" + from +
                  " JOIN documents d ON d.path = f0.path WHERE " + where + " ORDER BY f0.key" +
                  direction + ", f0.path" + direction;
  return statement;
}

}  // namespace

channels::Timestamp DocumentService::nextCommitTime() {
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  // For example, 1700000000123456 microseconds gives 1700000000 seconds and 123456000 nanoseconds.
  channels::Timestamp now{micros / 1000000, static_cast<std::int32_t>((micros % 1000000) * 1000)};
  // The clock is read before the lock is taken, but the comparison below runs under the lock, so
  // the values handed out still only grow.
  std::lock_guard lock(clockMutex_);
  // Strictly increasing within the process, so that later commits carry later server times.
  if (now <= lastCommitTime_) {
    now = lastCommitTime_;
    // This steps by one microsecond, the clock's resolution. From {10, 999999000} it carries over
    // to {11, 0}.
    now.nanoseconds += 1000;
    if (now.nanoseconds > 999999999) {
      now.seconds += 1;
      now.nanoseconds -= 1000000000;
    }
  }
  lastCommitTime_ = now;
  return now;
}

DocumentService::Committed DocumentService::commit(PgConnection& db, std::string_view token,
                                                   const std::string& batchId,
                                                   const std::vector<Write>& writes) {
  // A single-batch commitTogether(). The batch's refusal is thrown here instead of returned as an
  // outcome.
  auto outcomes = commitTogether(db, {CommitRequest{std::string(token), batchId, writes}});
  if (!outcomes.front().ok()) {
    throw outcomes.front().error();
  }
  return std::move(outcomes.front().value());
}

// What the first round trip of commitTogether() read, and what the batches so far leave for
// those after them.
struct DocumentService::Round {
  // Points into the results vector of commitTogether() and is valid only during that call.
  const PgResult* sessions = nullptr;
  std::map<std::string, int> sessionRows;                 // token hash -> row of `sessions`
  std::set<std::pair<std::string, std::string>> claimed;  // (uid, batch id) first seen now
  // Filled only for ids whose stored result is not null, keyed by (uid, batch id) and holding the
  // encoded commit result.
  std::map<std::pair<std::string, std::string>, std::vector<std::uint8_t>> remembered;
  std::map<std::string, channels::Map> stored;  // path -> the document before the transaction

  std::map<std::string, std::int64_t> seqs;  // uid -> the account's latest commit number
  struct Written {
    std::optional<channels::Map> data;
    std::vector<std::uint8_t> bytes;
    std::string collection;
    channels::Timestamp at;
  };
  std::map<std::string, Written> written;  // path -> the document as the batches leave it
  // Only apply() adds rows here, and only for accepted batches, so a refused batch leaves no
  // trace.
  RowStatements changes{
      "INSERT INTO changes (uid, seq, ord, origin, collection, path, data, seconds, nanos) VALUES",
      {"text", "int8", "int8", "int8", "text", "text", "bytea", "int8", "int8"},
      ""};
  RowStatements results{"UPDATE batches AS b SET result = v.result FROM (VALUES",
                        {"text", "text", "bytea"},
                        ") AS v(uid, batch, result) WHERE b.uid = v.uid AND b.batch = v.batch"};
  // A refused batch is not remembered: sent again, it is judged again.
  RowStatements released{"DELETE FROM batches WHERE (uid, batch) IN (", {"text", "text"}, ")"};
  // Statements that shorten an account's change log, sent last.
  std::vector<PgStatement> trims;
};

std::vector<backend::Outcome<DocumentService::Committed>> DocumentService::commitTogether(
    PgConnection& db, const std::vector<CommitRequest>& batches) {
  // Two round trips for them all, of a few statements over many rows: the first authenticates
  // every batch, locks the accounts (the account row's lock orders the account's commits, so
  // that they are numbered without gaps; taken in the order of the uids, so that two
  // transactions that lock several accounts cannot deadlock), claims the batch ids and reads
  // what the updates start from; the second writes and commits.
  std::vector<std::vector<std::uint8_t>> hashes;
  // hashes[i] belongs to batches[i], and byBatch() and the session lookup below rely on that
  // index.
  for (const auto& batch : batches) {
    hashes.push_back(AccountService::tokenHash(batch.token));
  }
  // RowStatements may split many rows over several statements, which is why each kind is a vector
  // and resultsOf() counts them.
  const auto byHash = [&](const std::string& head, const std::string& tail) {
    RowStatements rows(head, {"bytea"}, tail);
    for (const auto& hash : hashes) {
      rows.row().bytes(hash);
    }
    return rows.statements();
  };
  const auto byBatch = [&](const std::string& head, const std::string& tail) {
    RowStatements rows(head, {"bytea", "text"}, tail);
    for (std::size_t i = 0; i < batches.size(); ++i) {
      rows.row().bytes(hashes[i]).text(batches[i].batchId);
    }
    return rows.statements();
  };
  // The kinds' order (sessions, locked accounts, claims, remembered results, then stored
  // documents) fixes which entries of `read` belong to which kind.
  std::vector<std::vector<PgStatement>> kinds{
      byHash(std::string("SELECT id, uid, expires > now(), token_hash FROM sessions") +
                 " WHERE token_hash IN (",
             ")"),
      byHash("SELECT uid, change_seq FROM accounts WHERE uid IN (SELECT uid FROM sessions"
             " WHERE expires > now() AND token_hash IN (",
             ")) ORDER BY uid FOR UPDATE"),
      byBatch("INSERT INTO batches (uid, batch) SELECT s.uid, v.batch FROM (VALUES",
              ") AS v(hash, batch) JOIN sessions s ON s.token_hash = v.hash AND s.expires > now()"
              " ON CONFLICT DO NOTHING RETURNING uid, batch"),
      byBatch("SELECT b.uid, b.batch, b.result FROM (VALUES",
              ") AS v(hash, batch) JOIN sessions s ON s.token_hash = v.hash AND s.expires > now()"
              " JOIN batches b ON b.uid = s.uid AND b.batch = v.batch WHERE b.result IS NOT NULL"),
  };
  // Only updates read what is stored. For other write kinds apply() passes no prior document.
  auto updated = textList("SELECT path, data FROM documents WHERE path IN (");
  for (const auto& batch : batches) {
    for (const auto& write : batch.writes) {
      if (write.kind == Write::Kind::update) {
        updated.row().text(write.path);
      }
    }
  }
  kinds.push_back(updated.statements());
  std::vector<PgStatement> first;
  for (const auto& kind : kinds) {
    first.insert(first.end(), kind.begin(), kind.end());
  }
  std::vector<PgResult> read;
  // The transaction starts with the first round, and the results arrive in `read` in statement
  // order.
  PgTransaction transaction(db, first, read);

  // Each kind's results, in the order its statements were sent.
  Round round;
  std::size_t next = 0;
  // Every call advances the shared `next`, so the kinds have to be read once each, from 0 to 4.
  const auto resultsOf = [&](std::size_t kind) {
    std::vector<const PgResult*> results;
    for (std::size_t i = 0; i < kinds[kind].size(); ++i) {
      results.push_back(&read[next++]);
    }
    return results;
  };
  for (const PgResult* sessions : resultsOf(0)) {
    round.sessions = sessions;  // one statement: there are never thousands of batches at once
    for (int row = 0; row < sessions->rows(); ++row) {
      const auto hash = sessions->bytes(row, 3);
      round.sessionRows[std::string(hash.begin(), hash.end())] = row;
    }
  }
  for (const PgResult* locked : resultsOf(1)) {
    for (int row = 0; row < locked->rows(); ++row) {
      round.seqs[locked->text(row, 0)] = locked->integer(row, 1);
    }
  }
  for (const PgResult* claims : resultsOf(2)) {
    for (int row = 0; row < claims->rows(); ++row) {
      round.claimed.emplace(claims->text(row, 0), claims->text(row, 1));
    }
  }
  for (const PgResult* results : resultsOf(3)) {
    for (int row = 0; row < results->rows(); ++row) {
      const auto bytes = results->bytes(row, 2);
      round.remembered[{results->text(row, 0), results->text(row, 1)}].assign(bytes.begin(),
                                                                              bytes.end());
    }
  }
  for (const PgResult* documents : resultsOf(4)) {
    for (int row = 0; row < documents->rows(); ++row) {
      round.stored[documents->text(row, 0)] = backend::decodeDocument(documents->bytes(row, 1));
    }
  }

  // Kept so that lastStatements() renumbers only the accounts whose commits advanced.
  const auto before = round.seqs;
  std::vector<backend::Outcome<Committed>> outcomes;
  for (std::size_t i = 0; i < batches.size(); ++i) {
    const auto session = round.sessionRows.find(std::string(hashes[i].begin(), hashes[i].end()));
    // -1 when no session has the token, and callerFrom() gets it as is.
    const int row = session != round.sessionRows.end() ? session->second : -1;
    try {
      outcomes.emplace_back(
          apply(batches[i], AccountService::callerFrom(*round.sessions, row), round));
    } catch (const CloudError& error) {
      outcomes.emplace_back(error);
      // A claim is known only through a session's uid. Erasing it keeps it from being released
      // twice and from counting as claimed for a later batch in this call.
      if (row >= 0) {
        const std::pair<std::string, std::string> claim{round.sessions->text(row, 1),
                                                        batches[i].batchId};
        if (round.claimed.erase(claim) > 0) {
          round.released.row().text(claim.first).text(claim.second);
        }
      }
    }
  }
  // The second round trip: the writes from lastStatements(), then the commit.
  transaction.commitAfter(lastStatements(round, before));
  return outcomes;
}

DocumentService::Committed DocumentService::apply(const CommitRequest& batch, const Caller& caller,
                                                  Round& round) {
  // The cheap checks come before anything that depends on the database's reads.
  if (batch.batchId.empty() || batch.batchId.size() > kMaxBatchIdLength) {
    throw CloudError("invalid-argument", "A batch id has 1 to 64 characters");
  }
  for (const auto& write : batch.writes) {
    backend::validateWrite(write);
    backend::requireInsideUser(write.path, caller.uid);
  }
  // round.seqs holds only accounts locked through an unexpired session, so a missing uid means the
  // account row is gone.
  const auto account = round.seqs.find(caller.uid);
  if (account == round.seqs.end()) {
    throw CloudError("permission-denied", "The account no longer exists");
  }
  // Not claimed in this transaction means the id was already in batches, so the batch is answered
  // from its stored result: sequence 0, marked replayed, and no notice.
  if (!round.claimed.contains({caller.uid, batch.batchId})) {
    const auto remembered = round.remembered.find({caller.uid, batch.batchId});
    if (remembered == round.remembered.end()) {
      throw CloudError("internal", "A remembered batch has no result");
    }
    auto result = wire::commitResultFrom(wire::decodeMessage(remembered->second));
    return Committed{std::move(result), 0, true, caller.uid, {}};
  }

  // For example, an account at 41 commits this batch as 42. A second batch of the same account in
  // this call then starts from 42, because account->second is updated below.
  const std::int64_t seq = account->second + 1;
  const channels::Timestamp commitTime = nextCommitTime();
  backend::CommitResult result{commitTime, {}};
  // Kept apart until the whole batch is accepted: a refused one leaves the round as it was.
  std::map<std::string, Round::Written> written;
  // A copy of the rows so far, kept only if every write of the batch succeeds.
  RowStatements changes{round.changes};
  std::int64_t ord = 0;
  for (const auto& write : batch.writes) {
    std::optional<channels::Map> before;
    // An update builds on the newest version: an earlier write in this batch, then an earlier
    // batch in this round, then what was stored before the transaction.
    if (write.kind == Write::Kind::update) {
      if (const auto found = written.find(write.path); found != written.end()) {
        before = found->second.data;
      } else if (const auto earlier = round.written.find(write.path);
                 earlier != round.written.end()) {
        before = earlier->second.data;
      } else if (const auto stored = round.stored.find(write.path); stored != round.stored.end()) {
        before = stored->second;
      }
    }
    auto after = backend::applyWrite(before, write, commitTime);
    const std::string collection(backend::parentOf(write.path));
    std::vector<std::uint8_t> bytes;
    if (after) {
      bytes = backend::encodeDocument(*after);
      // Checked on the encoded bytes, after the write has been applied.
      if (bytes.size() > backend::kMaxDocumentBytes) {  // an update can grow a document too far
        throw CloudError("invalid-argument",
                         "The document \"" + write.path + "\" would be larger than 1 MiB");
      }
    }
    // ord numbers the batch's writes from 0, so a replay of the log under one seq keeps their
    // order.
    auto& logged = changes.row()
                       .text(caller.uid)
                       .integer(seq)
                       .integer(ord++)
                       .integer(caller.sessionId)
                       .text(collection)
                       .text(write.path);
    if (after) {
      logged.bytes(bytes);
    } else {
      logged.null();
    }
    logged.integer(commitTime.seconds).integer(commitTime.nanoseconds);
    written[write.path] = Round::Written{after, std::move(bytes), collection, commitTime};
    result.documents.push_back(backend::DocumentChange{write.path, std::move(after), commitTime});
  }
  // Stored under the claimed batch id, so the same id sent again is answered from this result.
  round.results.row()
      .text(caller.uid)
      .text(batch.batchId)
      .bytes(wire::encodeMessage(wire::toValue(result).asMap()));
  // On every commit whose number is a multiple of kTrimEvery, the account's log keeps only entries
  // newer than seq − kKeptCommits.
  if (seq % kTrimEvery == 0) {
    round.trims.push_back({"DELETE FROM changes WHERE uid = $1 AND seq <= $2",
                           PgParams().text(caller.uid).integer(seq - kKeptCommits)});
  }
  // The batch is accepted, so its number, rows and documents now go into the round for the batches
  // after it.
  account->second = seq;
  round.changes = std::move(changes);
  for (auto& [path, document] : written) {
    round.written[path] = std::move(document);
  }
  std::string notice = ChangeNotice::encode(caller.uid, seq, caller.sessionId, result.documents);
  return Committed{std::move(result), seq, false, caller.uid, std::move(notice)};
}

std::vector<PgStatement> DocumentService::lastStatements(
    const Round& round, const std::map<std::string, std::int64_t>& before) {
  // Each document once, as the last batch to write it leaves it.
  auto unindexed = textList("DELETE FROM document_fields WHERE path IN (");
  auto indexed = fieldRows();
  RowStatements stored("INSERT INTO documents (path, collection, data, seconds, nanos) VALUES",
                       {"text", "text", "bytea", "int8", "int8"},
                       " ON CONFLICT (path) DO UPDATE SET data = excluded.data,"
                       " seconds = excluded.seconds, nanos = excluded.nanos");
  auto deleted = textList("DELETE FROM documents WHERE path IN (");
  // round.written is keyed by path, so each document gets one row, from the last batch that wrote
  // it.
  for (const auto& [path, document] : round.written) {
    // Every written path loses its old field rows; the rows of documents that still exist are
    // added again below.
    unindexed.row().text(path);
    if (!document.data) {
      deleted.row().text(path);
      continue;
    }
    addFieldRows(indexed, path, document.collection, *document.data);
    stored.row()
        .text(path)
        .text(document.collection)
        .bytes(document.bytes)
        .integer(document.at.seconds)
        .integer(document.at.nanoseconds);
  }
  RowStatements numbered("UPDATE accounts AS a SET change_seq = v.seq FROM (VALUES",
                         {"text", "int8"}, ") AS v(uid, seq) WHERE a.uid = v.uid");
  for (const auto& [uid, seq] : round.seqs) {
    // Accounts whose sequence did not move, such as those with only refused or replayed batches,
    // get no update.
    if (seq != before.at(uid)) {
      numbered.row().text(uid).integer(seq);
    }
  }
  std::vector<PgStatement> last;
  // Order matters: the old field rows are deleted before the new ones are inserted, or the new
  // ones would be removed too.
  for (const RowStatements* rows : std::initializer_list<const RowStatements*>{
           &unindexed, &indexed, &stored, &deleted, &round.changes, &round.results, &round.released,
           &numbered}) {
    const auto statements = rows->statements();
    last.insert(last.end(), statements.begin(), statements.end());
  }
  // Trims run after this transaction's changes are inserted.
  last.insert(last.end(), round.trims.begin(), round.trims.end());
  return last;
}

std::vector<backend::Document> DocumentService::run(PgConnection& db, const Caller& caller,
                                                    const backend::Query& query) {
  // The path and ownership are checked before any statement is built.
  backend::validateCollectionPath(query.collectionPath);
  backend::requireInsideUser(query.collectionPath, caller.uid);
  const PgStatement statement = candidates(query);
  auto rows = db.exec(statement.sql, statement.params);
  // The index's keys are cut short for long values: their filters and order are settled here.
  std::vector<backend::Document> documents;
  for (int row = 0; row < rows.rows(); ++row) {
    backend::Document document{rows.text(row, 0), backend::decodeDocument(rows.bytes(row, 1)),
                               timestampOf(rows, row, 2)};
    // Candidates are rechecked on the full document, because truncated index keys can let through
    // documents the filters reject.
    if (backend::queryMatches(query, document.data)) {
      documents.push_back(std::move(document));
    }
  }
  // Sorting again settles documents whose truncated keys tied or ordered differently than their
  // full values.
  std::sort(documents.begin(), documents.end(), [&](const auto& a, const auto& b) {
    return backend::queryLess(query, a.path, a.data, b.path, b.data);
  });
  return documents;
}

void DocumentService::indexExisting(PgConnection& db) {
  // pg_advisory_lock is held per database session, so other processes running this wait until it
  // is released.
  db.exec(std::string("SELECT pg_advisory_lock(") + std::to_string(kSchemaLock) + ")");
  try {
    const auto unindexed = db.exec(
        "SELECT EXISTS (SELECT 1 FROM documents) AND NOT EXISTS (SELECT 1 FROM document_fields)");
    // Only when documents exist and no field rows do. A process that got the lock after another
    // filled the index finds rows and skips.
    if (unindexed.flag(0, 0)) {
      auto rows = db.exec("SELECT path, collection, data FROM documents");
      auto fields = fieldRows();
      for (int row = 0; row < rows.rows(); ++row) {
        addFieldRows(fields, rows.text(row, 0), rows.text(row, 1),
                     backend::decodeDocument(rows.bytes(row, 2)));
      }
      // The field rows are built first and written inside one transaction, committed only after
      // every statement has run.
      PgTransaction transaction(db);
      for (const auto& statement : fields.statements()) {
        db.exec(statement.sql, statement.params);
      }
      transaction.commit();
    }
  } catch (const CloudError&) {
    // The session-level lock would otherwise stay held on this connection after the error.
    db.exec(std::string("SELECT pg_advisory_unlock(") + std::to_string(kSchemaLock) + ")");
    throw;
  }
  db.exec(std::string("SELECT pg_advisory_unlock(") + std::to_string(kSchemaLock) + ")");
}

std::int64_t DocumentService::latestSeq(PgConnection& db, const std::string& uid) {
  auto rows = db.exec("SELECT change_seq FROM accounts WHERE uid = $1", PgParams().text(uid));
  // 0 when the account has no row, so no commits are counted.
  return rows.rows() > 0 ? rows.integer(0, 0) : 0;
}

std::vector<LoggedChange> DocumentService::changes(PgConnection& db, const std::string& uid,
                                                   std::int64_t after, std::int64_t upTo,
                                                   const std::string& collection) {
  PgParams params;
  params.text(uid).integer(after).integer(upTo);
  // Entries with after < seq ≤ upTo. For example, after 5 and upTo 8 gives seqs 6, 7 and 8,
  // ordered by seq and then by write.
  std::string sql =
      "SELECT seq, origin, path, data, seconds, nanos FROM changes"
      " WHERE uid = $1 AND seq > $2 AND seq <= $3";
  // An empty collection means the changes of every collection.
  if (!collection.empty()) {
    sql += " AND collection = $4";
    params.text(collection);
  }
  sql += " ORDER BY seq, ord";
  auto rows = db.exec(sql, params);
  std::vector<LoggedChange> logged;
  for (int row = 0; row < rows.rows(); ++row) {
    logged.push_back(loggedFrom(rows, row, 0));
  }
  return logged;
}

std::map<std::string, std::vector<LoggedChange>> DocumentService::changesSince(
    PgConnection& db, const std::map<std::string, std::int64_t>& positions) {
  // One query covers every account, each from its own position; rows come grouped by uid, then in
  // commit and write order.
  RowStatements rows(
      "SELECT c.seq, c.origin, c.path, c.data, c.seconds, c.nanos, c.uid FROM (VALUES",
      {"text", "int8"},
      ") AS v(uid, after) JOIN changes c ON c.uid = v.uid AND c.seq > v.after"
      " ORDER BY c.uid, c.seq, c.ord");
  for (const auto& [uid, after] : positions) {
    rows.row().text(uid).integer(after);
  }
  std::map<std::string, std::vector<LoggedChange>> logged;
  // With no positions there are no rows, and no statement is sent.
  if (rows.empty()) {
    return logged;
  }
  for (const auto& result : db.execAll(rows.statements())) {
    for (int row = 0; row < result.rows(); ++row) {
      // Column 6 is the uid, which sorts each change into its account's list.
      logged[result.text(row, 6)].push_back(loggedFrom(result, row, 0));
    }
  }
  return logged;
}

}  // namespace jw::cloud::server
