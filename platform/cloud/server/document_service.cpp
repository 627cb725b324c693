#include "platform/cloud/server/document_service.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>

#include "platform/cloud/backend/document_codec.h"
#include "platform/cloud/backend/document_rules.h"
#include "platform/cloud/backend/paths.h"
#include "platform/cloud/backend/value_order.h"
#include "platform/cloud/server/change_notice.h"
#include "platform/cloud/server/order_key.h"
#include "platform/cloud/server/pg.h"
#include "platform/cloud/server/schema.h"
#include "platform/cloud/wire/protocol.h"

namespace jw::cloud::server {
namespace {

using backend::CloudError;
using backend::Write;

constexpr std::size_t kMaxBatchIdLength = 64;

channels::Timestamp timestampOf(const PgResult& rows, int row, int column) {
  return channels::Timestamp{rows.integer(row, column),
                             static_cast<std::int32_t>(rows.integer(row, column + 1))};
}

// One row per field of the document: its collection, name and order key.
PgStatement indexFields(const std::string& path, const std::string& collection,
                        const channels::Map& data) {
  PgStatement statement{"INSERT INTO document_fields (path, collection, field, key) VALUES", {}};
  statement.params.text(path).text(collection);
  int parameter = 3;
  for (const auto& [field, value] : data) {
    auto key = orderKey(value);
    key.resize(std::min(key.size(), kMaxIndexedKey));
    statement.sql += parameter == 3 ? " " : ", ";
    statement.sql +=
        "($1, $2, $" + std::to_string(parameter) + ", $" + std::to_string(parameter + 1) + ")";
    statement.params.text(field).bytes(key);
    parameter += 2;
  }
  return statement;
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
  channels::Timestamp now{micros / 1000000, static_cast<std::int32_t>((micros % 1000000) * 1000)};
  std::lock_guard lock(clockMutex_);
  // Strictly increasing within the process, so that later commits carry later server times.
  if (now <= lastCommitTime_) {
    now = lastCommitTime_;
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
  auto outcomes = commitTogether(db, {CommitRequest{std::string(token), batchId, writes}});
  if (!outcomes.front().ok()) {
    throw outcomes.front().error();
  }
  return std::move(outcomes.front().value());
}

// What the batches of one transaction leave for those after them.
struct DocumentService::Round {
  std::map<std::string, std::int64_t> seqs;  // uid -> the account's latest commit number
  // The documents as the batches so far leave them, for a later write to the same one.
  std::map<std::string, std::optional<channels::Map>> written;
  std::vector<PgStatement> last;  // the second round trip's statements
};

std::vector<backend::Outcome<DocumentService::Committed>> DocumentService::commitTogether(
    PgConnection& db, const std::vector<CommitRequest>& batches) {
  // Two round trips for them all: the first authenticates every batch, locks the accounts (the
  // account row's lock orders the account's commits, so that they are numbered without gaps;
  // taken in the order of the uids, so that two transactions that lock several accounts cannot
  // deadlock), claims the batch ids and reads what the updates start from; the second writes
  // and commits.
  std::vector<std::vector<std::uint8_t>> hashes;
  std::vector<PgStatement> first;
  for (const auto& batch : batches) {
    hashes.push_back(AccountService::tokenHash(batch.token));
    first.push_back({AccountService::kSessionQuery, PgParams().bytes(hashes.back())});
  }
  PgStatement lock{
      "SELECT uid, change_seq FROM accounts WHERE uid IN (SELECT uid FROM sessions"
      " WHERE expires > now() AND token_hash IN (",
      {}};
  for (std::size_t i = 0; i < batches.size(); ++i) {
    lock.sql += (i == 0 ? "$" : ", $") + std::to_string(i + 1);
    lock.params.bytes(hashes[i]);
  }
  lock.sql += ")) ORDER BY uid FOR UPDATE";
  first.push_back(std::move(lock));
  for (std::size_t i = 0; i < batches.size(); ++i) {
    first.push_back(
        {"INSERT INTO batches (uid, batch) SELECT uid, $2 FROM sessions WHERE token_hash = $1"
         " AND expires > now() ON CONFLICT DO NOTHING RETURNING uid",
         PgParams().bytes(hashes[i]).text(batches[i].batchId)});
    first.push_back(
        {"SELECT result FROM batches WHERE uid = (SELECT uid FROM sessions WHERE token_hash = $1"
         " AND expires > now()) AND batch = $2",
         PgParams().bytes(hashes[i]).text(batches[i].batchId)});
    for (const auto& write : batches[i].writes) {
      if (write.kind == Write::Kind::update) {
        first.push_back(
            {"SELECT data FROM documents WHERE path = $1", PgParams().text(write.path)});
      }
    }
  }
  std::vector<PgResult> read;
  PgTransaction transaction(db, first, read);
  Round round;
  const PgResult& locked = read[batches.size()];
  for (int row = 0; row < locked.rows(); ++row) {
    round.seqs[locked.text(row, 0)] = locked.integer(row, 1);
  }
  const auto before = round.seqs;
  std::vector<backend::Outcome<Committed>> outcomes;
  std::size_t next = batches.size() + 1;
  for (std::size_t i = 0; i < batches.size(); ++i) {
    const PgResult& claimed = read[next++];
    const PgResult& remembered = read[next++];
    std::vector<const PgResult*> stored;
    for (const auto& write : batches[i].writes) {
      if (write.kind == Write::Kind::update) {
        stored.push_back(&read[next++]);
      }
    }
    try {
      outcomes.emplace_back(apply(batches[i], read[i], claimed, remembered, stored, round));
    } catch (const CloudError& error) {
      outcomes.emplace_back(error);
      if (claimed.rows() >
          0) {  // a refused batch is not remembered: sent again, it is judged again
        round.last.push_back({"DELETE FROM batches WHERE uid = $1 AND batch = $2",
                              PgParams().text(claimed.text(0, 0)).text(batches[i].batchId)});
      }
    }
  }
  for (const auto& [uid, seq] : round.seqs) {
    if (seq != before.at(uid)) {
      round.last.push_back({"UPDATE accounts SET change_seq = $2 WHERE uid = $1",
                            PgParams().text(uid).integer(seq)});
    }
  }
  transaction.commitAfter(round.last);
  return outcomes;
}

DocumentService::Committed DocumentService::apply(const CommitRequest& batch,
                                                  const PgResult& session, const PgResult& claimed,
                                                  const PgResult& remembered,
                                                  const std::vector<const PgResult*>& stored,
                                                  Round& round) {
  // Who asks comes first: a request without a valid session learns nothing more.
  const Caller caller = AccountService::callerFrom(session);
  if (batch.batchId.empty() || batch.batchId.size() > kMaxBatchIdLength) {
    throw CloudError("invalid-argument", "A batch id has 1 to 64 characters");
  }
  for (const auto& write : batch.writes) {
    backend::validateWrite(write);
    backend::requireInsideUser(write.path, caller.uid);
  }
  const auto account = round.seqs.find(caller.uid);
  if (account == round.seqs.end()) {
    throw CloudError("permission-denied", "The account no longer exists");
  }
  if (claimed.rows() == 0) {
    if (remembered.rows() == 0 || remembered.isNull(0, 0)) {
      throw CloudError("internal", "A remembered batch has no result");
    }
    const auto bytes = remembered.bytes(0, 0);
    auto result =
        wire::commitResultFrom(wire::decodeMessage(channels::Bytes(bytes.begin(), bytes.end())));
    return Committed{std::move(result), 0, true, caller.uid, {}};
  }

  const std::int64_t seq = account->second + 1;
  const channels::Timestamp commitTime = nextCommitTime();
  backend::CommitResult result{commitTime, {}};
  // Kept apart until the whole batch is accepted: a refused one leaves the round as it was.
  std::map<std::string, std::optional<channels::Map>> written;
  std::vector<PgStatement> last;
  std::size_t nextRead = 0;
  std::int64_t ord = 0;
  for (const auto& write : batch.writes) {
    std::optional<channels::Map> before;
    if (write.kind == Write::Kind::update) {
      const PgResult& row = *stored[nextRead++];
      if (const auto found = written.find(write.path); found != written.end()) {
        before = found->second;
      } else if (const auto earlier = round.written.find(write.path);
                 earlier != round.written.end()) {
        before = earlier->second;
      } else if (row.rows() > 0) {
        before = backend::decodeDocument(row.bytes(0, 0));
      }
    }
    auto after = backend::applyWrite(before, write, commitTime);
    written[write.path] = after;
    const std::string collection(backend::parentOf(write.path));
    std::vector<std::uint8_t> bytes;
    if (after) {
      bytes = backend::encodeDocument(*after);
      if (bytes.size() > backend::kMaxDocumentBytes) {  // an update can grow a document too far
        throw CloudError("invalid-argument",
                         "The document \"" + write.path + "\" would be larger than 1 MiB");
      }
      last.push_back({"DELETE FROM document_fields WHERE path = $1", PgParams().text(write.path)});
      if (!after->empty()) {
        last.push_back(indexFields(write.path, collection, *after));
      }
      last.push_back(
          {"INSERT INTO documents (path, collection, data, seconds, nanos)"
           " VALUES ($1, $2, $3, $4, $5) ON CONFLICT (path) DO UPDATE SET data = excluded.data,"
           " seconds = excluded.seconds, nanos = excluded.nanos",
           PgParams()
               .text(write.path)
               .text(collection)
               .bytes(bytes)
               .integer(commitTime.seconds)
               .integer(commitTime.nanoseconds)});
    } else {
      last.push_back({"DELETE FROM document_fields WHERE path = $1", PgParams().text(write.path)});
      last.push_back({"DELETE FROM documents WHERE path = $1", PgParams().text(write.path)});
    }
    PgParams logged;
    logged.text(caller.uid).integer(seq).integer(ord++).integer(caller.sessionId).text(collection);
    logged.text(write.path);
    if (after) {
      logged.bytes(bytes);
    } else {
      logged.null();
    }
    logged.integer(commitTime.seconds).integer(commitTime.nanoseconds);
    last.push_back(
        {"INSERT INTO changes (uid, seq, ord, origin, collection, path, data, seconds, nanos)"
         " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)",
         std::move(logged)});
    result.documents.push_back(backend::DocumentChange{write.path, std::move(after), commitTime});
  }
  last.push_back({"UPDATE batches SET result = $3 WHERE uid = $1 AND batch = $2",
                  PgParams()
                      .text(caller.uid)
                      .text(batch.batchId)
                      .bytes(wire::encodeMessage(wire::toValue(result).asMap()))});
  if (seq % kTrimEvery == 0) {
    last.push_back({"DELETE FROM changes WHERE uid = $1 AND seq <= $2",
                    PgParams().text(caller.uid).integer(seq - kKeptCommits)});
  }
  account->second = seq;
  for (auto& [path, document] : written) {
    round.written[path] = std::move(document);
  }
  round.last.insert(round.last.end(), std::make_move_iterator(last.begin()),
                    std::make_move_iterator(last.end()));
  std::string notice = ChangeNotice::encode(caller.uid, seq, caller.sessionId, result.documents);
  return Committed{std::move(result), seq, false, caller.uid, std::move(notice)};
}

std::vector<backend::Document> DocumentService::run(PgConnection& db, const Caller& caller,
                                                    const backend::Query& query) {
  backend::validateCollectionPath(query.collectionPath);
  backend::requireInsideUser(query.collectionPath, caller.uid);
  const PgStatement statement = candidates(query);
  auto rows = db.exec(statement.sql, statement.params);
  // The index's keys are cut short for long values: their filters and order are settled here.
  std::vector<backend::Document> documents;
  for (int row = 0; row < rows.rows(); ++row) {
    backend::Document document{rows.text(row, 0), backend::decodeDocument(rows.bytes(row, 1)),
                               timestampOf(rows, row, 2)};
    if (backend::queryMatches(query, document.data)) {
      documents.push_back(std::move(document));
    }
  }
  std::sort(documents.begin(), documents.end(), [&](const auto& a, const auto& b) {
    return backend::queryLess(query, a.path, a.data, b.path, b.data);
  });
  return documents;
}

void DocumentService::indexExisting(PgConnection& db) {
  db.exec(std::string("SELECT pg_advisory_lock(") + std::to_string(kSchemaLock) + ")");
  try {
    const auto unindexed = db.exec(
        "SELECT EXISTS (SELECT 1 FROM documents) AND NOT EXISTS (SELECT 1 FROM document_fields)");
    if (unindexed.flag(0, 0)) {
      auto rows = db.exec("SELECT path, collection, data FROM documents");
      PgTransaction transaction(db);
      for (int row = 0; row < rows.rows(); ++row) {
        const auto data = backend::decodeDocument(rows.bytes(row, 2));
        if (!data.empty()) {
          const auto statement = indexFields(rows.text(row, 0), rows.text(row, 1), data);
          db.exec(statement.sql, statement.params);
        }
      }
      transaction.commit();
    }
  } catch (const CloudError&) {
    db.exec(std::string("SELECT pg_advisory_unlock(") + std::to_string(kSchemaLock) + ")");
    throw;
  }
  db.exec(std::string("SELECT pg_advisory_unlock(") + std::to_string(kSchemaLock) + ")");
}

std::int64_t DocumentService::latestSeq(PgConnection& db, const std::string& uid) {
  auto rows = db.exec("SELECT change_seq FROM accounts WHERE uid = $1", PgParams().text(uid));
  return rows.rows() > 0 ? rows.integer(0, 0) : 0;
}

std::vector<LoggedChange> DocumentService::changes(PgConnection& db, const std::string& uid,
                                                   std::int64_t after, std::int64_t upTo,
                                                   const std::string& collection) {
  PgParams params;
  params.text(uid).integer(after).integer(upTo);
  std::string sql =
      "SELECT seq, origin, path, data, seconds, nanos FROM changes"
      " WHERE uid = $1 AND seq > $2 AND seq <= $3";
  if (!collection.empty()) {
    sql += " AND collection = $4";
    params.text(collection);
  }
  sql += " ORDER BY seq, ord";
  auto rows = db.exec(sql, params);
  std::vector<LoggedChange> logged;
  for (int row = 0; row < rows.rows(); ++row) {
    LoggedChange entry{
        rows.integer(row, 0), rows.integer(row, 1),
        backend::DocumentChange{rows.text(row, 2), std::nullopt, timestampOf(rows, row, 4)}};
    if (!rows.isNull(row, 3)) {
      entry.change.data = backend::decodeDocument(rows.bytes(row, 3));
    }
    logged.push_back(std::move(entry));
  }
  return logged;
}

}  // namespace jw::cloud::server
