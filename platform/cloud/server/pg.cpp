/*
 * Wraps libpq for the service. PgParams collects a statement's bound values with null flags and
 * text or binary formats. PgConnection runs statements one at a time through exec(), or several in
 * one pipelined round trip through execAll(), and PgResult owns each result and reads its binary
 * columns. Statements with parameters are prepared under names kept in prepared_, which is cleared
 * whenever the connection is replaced or dropped, or its preparations are in doubt. PgTransaction
 * wraps work in BEGIN and COMMIT or ROLLBACK, and can fold BEGIN or COMMIT into the same pipeline
 * as its statements.
 */
#include "platform/cloud/server/pg.h"

#include <arpa/inet.h>
#include <libpq-fe.h>

#include <cstring>
#include <optional>
#include <utility>

#include "platform/cloud/backend/cloud_error.h"

namespace jw::cloud::server {
namespace {

using backend::CloudError;

// Trims the trailing newlines and spaces from libpq's messages so they fit inside a longer
// sentence; a null connection is reported as out of memory.
std::string errorOf(pg_conn* conn) {
  std::string message = conn != nullptr ? PQerrorMessage(conn) : "out of memory";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
    message.pop_back();
  }
  return message;
}

}  // namespace

// Format 0 sends text for the server to parse by the placeholder's type; integer() comes through
// here, so 42 is sent as the characters "42".
PgParams& PgParams::text(std::string_view value) {
  values_.emplace_back(value);
  isNull_.push_back(false);
  formats_.push_back(0);
  return *this;
}

PgParams& PgParams::integer(std::int64_t value) {
  return text(std::to_string(value));
}

// Format 1 passes the bytes to the server as binary without escaping; the string is built from
// data and size, so zero bytes are kept.
PgParams& PgParams::bytes(std::span<const std::uint8_t> value) {
  values_.emplace_back(reinterpret_cast<const char*>(value.data()), value.size());
  isNull_.push_back(false);
  formats_.push_back(1);
  return *this;
}

// The empty string only keeps values_, isNull_ and formats_ the same length; pointers() turns this
// slot into nullptr, which libpq sends as SQL NULL.
PgParams& PgParams::null() {
  values_.emplace_back();
  isNull_.push_back(true);
  formats_.push_back(0);
  return *this;
}

PgResult::~PgResult() {
  if (result_ != nullptr) {
    PQclear(result_);
  }
}

// Frees any result already held before taking other's, and leaves other empty so that its
// destructor frees nothing.
PgResult& PgResult::operator=(PgResult&& other) noexcept {
  if (this != &other) {
    if (result_ != nullptr) {
      PQclear(result_);
    }
    result_ = std::exchange(other.result_, nullptr);
  }
  return *this;
}

int PgResult::rows() const {
  return PQntuples(result_);
}

bool PgResult::isNull(int row, int column) const {
  return PQgetisnull(result_, row, column) != 0;
}

std::string PgResult::text(int row, int column) const {
  return std::string(PQgetvalue(result_, row, column),
                     static_cast<std::size_t>(PQgetlength(result_, row, column)));
}

// Results are asked for in binary, so a bigint arrives as 8 big-endian bytes; any other length (an
// int4 is 4) is refused rather than misread. The bytes are copied into two 32-bit halves to avoid
// an unaligned read and joined high half first: bytes 00 00 00 01 00 00 00 02 give (1 << 32) | 2 =
// 4294967298.
std::int64_t PgResult::integer(int row, int column) const {
  if (PQgetlength(result_, row, column) != 8) {
    throw CloudError("internal", "A database column is not a bigint");
  }
  std::uint32_t halves[2];
  std::memcpy(halves, PQgetvalue(result_, row, column), 8);
  const std::uint64_t value =
      (std::uint64_t{ntohl(halves[0])} << 32) | std::uint64_t{ntohl(halves[1])};
  return static_cast<std::int64_t>(value);
}

// A binary boolean is one byte; a null or empty value reads as false.
bool PgResult::flag(int row, int column) const {
  return PQgetlength(result_, row, column) == 1 && PQgetvalue(result_, row, column)[0] != 0;
}

// The span points into the result's own memory and is valid only while this PgResult lives.
std::span<const std::uint8_t> PgResult::bytes(int row, int column) const {
  return {reinterpret_cast<const std::uint8_t*>(PQgetvalue(result_, row, column)),
          static_cast<std::size_t>(PQgetlength(result_, row, column))};
}

PgConnection::PgConnection(const std::string& conninfo) : conninfo_(conninfo) {
  ensureOpen();
}

PgConnection::~PgConnection() {
  if (conn_ != nullptr) {
    PQfinish(conn_);
  }
}

// A live connection is kept. Otherwise the old one is closed and prepared_ is forgotten, because
// prepared statements belong to a server session and a new session has none.
void PgConnection::ensureOpen() {
  if (conn_ != nullptr && PQstatus(conn_) == CONNECTION_OK) {
    return;
  }
  if (conn_ != nullptr) {
    PQfinish(conn_);
  }
  prepared_.clear();
  conn_ = PQconnectdb(conninfo_.c_str());
  if (conn_ == nullptr || PQstatus(conn_) != CONNECTION_OK) {
    const std::string message = errorOf(conn_);
    if (conn_ != nullptr) {
      PQfinish(conn_);
      conn_ = nullptr;
    }
    throw CloudError("unavailable", "The database cannot be reached: " + message);
  }
  // Stops server notices below warning level from being sent, such as those of CREATE TABLE IF NOT
  // EXISTS; the result is freed without being checked.
  PQclear(PQexec(conn_, "SET client_min_messages = warning"));
}

// The pointers refer into values_, so they are valid only while this PgParams lives unchanged.
// libpq reads text values up to their terminator and uses the lengths only for binary ones.
PgParams::Pointers PgParams::pointers() const {
  Pointers pointers;
  for (std::size_t i = 0; i < values_.size(); ++i) {
    pointers.values.push_back(isNull_[i] ? nullptr : values_[i].data());
    pointers.lengths.push_back(static_cast<int>(values_[i].size()));
  }
  return pointers;
}

void PgConnection::requireOpen() const {
  if (conn_ == nullptr || PQstatus(conn_) != CONNECTION_OK) {
    throw CloudError("unavailable", "The database connection is lost");
  }
}

PgResult PgConnection::exec(std::string_view sql, const PgParams& params) {
  // Unlike ensureOpen(), this never reconnects: a lost connection throws unavailable.
  requireOpen();
  const auto pointers = params.pointers();
  const std::string statement(sql);
  pg_result* result = nullptr;
  // Without parameters the text is sent unprepared; the final 1 still asks for binary results.
  if (params.values_.empty()) {
    result = PQexecParams(conn_, statement.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 1);
  } else {
    // With parameters, each SQL text is prepared once per connection and later calls reuse its
    // name; the server infers the parameter types from the SQL.
    const auto [name, fresh] = preparedName(statement);
    if (fresh) {
      pg_result* prepared = PQprepare(conn_, name.c_str(), statement.c_str(),
                                      static_cast<int>(pointers.values.size()), nullptr);
      if (PQresultStatus(prepared) != PGRES_COMMAND_OK) {
        // The failed name is forgotten so that the next call prepares it again, instead of
        // executing a name the server never created.
        prepared_.erase(statement);
        throw failureOf(prepared);
      }
      PQclear(prepared);
    }
    result =
        PQexecPrepared(conn_, name.c_str(), static_cast<int>(pointers.values.size()),
                       pointers.values.data(), pointers.lengths.data(), params.formats_.data(), 1);
  }
  const auto status = PQresultStatus(result);
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
    return PgResult(result);
  }
  throw failureOf(result);
}

// A name is "s" followed by the map's size at the time, so the first is s0 and the next s1.
// try_emplace keeps an existing entry, so a repeated SQL text gets its old name back with fresh
// false.
std::pair<std::string, bool> PgConnection::preparedName(const std::string& sql) {
  std::string name = std::to_string(prepared_.size());
  name.insert(name.begin(), 's');
  const auto [found, fresh] = prepared_.try_emplace(sql, std::move(name));
  return {found->second, fresh};
}

// Every statement and a final sync are queued before any result is read. The server answers in the
// order sent, with a new preparation's result ahead of its statement's.
std::vector<PgResult> PgConnection::execAll(const std::vector<PgStatement>& statements) {
  requireOpen();
  if (PQenterPipelineMode(conn_) != 1) {
    throw CloudError("internal", "The database connection cannot send statements together");
  }
  // Statements with parameters are prepared once per connection, in the pipeline that first
  // uses them; each preparation answers with a result of its own.
  std::vector<bool> preparing;
  // Holds the SQL first prepared in this pipeline, so that a failure can tell whether any
  // preparation is in doubt.
  std::vector<std::string> fresh;
  // Once one send fails, the && skips every later send, so nothing more is queued.
  bool sent = true;
  for (const auto& statement : statements) {
    const auto pointers = statement.params.pointers();
    // Unprepared statements go as unnamed one-off statements and yield a single result each.
    if (statement.params.values_.empty() || !statement.prepare) {
      preparing.push_back(false);
      sent = sent && PQsendQueryParams(conn_, statement.sql.c_str(),
                                       static_cast<int>(pointers.values.size()), nullptr,
                                       pointers.values.data(), pointers.lengths.data(),
                                       statement.params.formats_.data(), 1) == 1;
      continue;
    }
    const auto [name, isNew] = preparedName(statement.sql);
    // Tells the reading loop below to expect one extra result, which it discards, before the
    // statement's own.
    preparing.push_back(isNew);
    if (isNew) {
      fresh.push_back(statement.sql);
      sent = sent && PQsendPrepare(conn_, name.c_str(), statement.sql.c_str(),
                                   static_cast<int>(pointers.values.size()), nullptr) == 1;
    }
    sent =
        sent && PQsendQueryPrepared(conn_, name.c_str(), static_cast<int>(pointers.values.size()),
                                    pointers.values.data(), pointers.lengths.data(),
                                    statement.params.formats_.data(), 1) == 1;
  }
  sent = sent && PQpipelineSync(conn_) == 1;
  if (!sent) {
    // The connection is no use in the middle of a pipeline: start again on a new one.
    const std::string message = errorOf(conn_);
    dropConnection();
    throw CloudError("unavailable", "The database connection is lost: " + message);
  }
  std::vector<PgResult> results;
  std::optional<CloudError> failure;
  bool broken = false;
  // One result, then the none that ends it; true when it is a statement's result to keep.
  const auto next = [&](bool keep) {
    // A null where a result is due means the stream is out of step, so reading stops and the
    // connection is dropped below.
    pg_result* result = PQgetResult(conn_);
    if (result == nullptr) {
      broken = true;
      // value_or keeps the first failure met, so an earlier statement's error is the one reported.
      failure = failure.value_or(CloudError("unavailable", "The database connection is lost"));
      return;
    }
    const auto status = PQresultStatus(result);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
      if (keep) {
        results.emplace_back(result);
      } else {
        PQclear(result);
      }
    } else if (status == PGRES_PIPELINE_ABORTED || failure) {
      PQclear(result);
    } else {
      failure = failureOf(result);
    }
    // In pipeline mode each result is followed by a null that ends it; this reads up to that null
    // so the next call starts at the following result.
    while (pg_result* end = PQgetResult(conn_)) {
      PQclear(end);
    }
  };
  // Results are consumed in sending order. For [A newly prepared, B known] the stream is
  // prepare-A, A, B, then the sync.
  for (std::size_t i = 0; i < statements.size() && !broken; ++i) {
    if (preparing[i]) {
      next(false);
    }
    if (!broken) {
      next(true);
    }
  }
  if (!broken) {
    PQclear(PQgetResult(conn_));  // the sync
  }
  // Pipeline mode can be left only when every result has been read; when that fails, the
  // connection is dropped.
  if (broken || PQexitPipelineMode(conn_) != 1) {
    dropConnection();  // something is left unread: the next statement starts on a new connection
  } else if (failure && !fresh.empty()) {
    // Whether the new preparations happened is not known: start the preparing afresh.
    PQclear(PQexec(conn_, "DEALLOCATE ALL"));
    prepared_.clear();
  }
  // The results already collected are freed by their destructors as the throw unwinds.
  if (failure) {
    throw *failure;
  }
  return results;
}

// prepared_ is cleared with the connection because the next ensureOpen() starts a session that has
// no prepared statements.
void PgConnection::dropConnection() {
  PQfinish(conn_);
  conn_ = nullptr;
  prepared_.clear();
}

// The code and message are copied before PQclear frees the result that holds them. A bad
// connection takes precedence over the statement's own code. SQLSTATE 40001 (serialization
// failure) and 40P01 (deadlock) become aborted.
CloudError PgConnection::failureOf(pg_result* result) {
  const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  const std::string code = state != nullptr ? state : "";
  const std::string message = result != nullptr ? PQresultErrorMessage(result) : errorOf(conn_);
  PQclear(result);
  if (PQstatus(conn_) != CONNECTION_OK) {
    return CloudError("unavailable", "The database connection is lost");
  }
  if (code == "40001" || code == "40P01") {
    return CloudError("aborted", "The database transaction was aborted: " + message);
  }
  return CloudError("internal", "The database refused a statement: " + message);
}

// PQexec runs the statements in turn and returns the last result, stopping at the first failure.
// Unlike exec(), this does not check the connection first.
void PgConnection::execScript(const std::string& sql) {
  pg_result* result = PQexec(conn_, sql.c_str());
  const auto status = PQresultStatus(result);
  const std::string message = PQresultErrorMessage(result);
  PQclear(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    throw CloudError("internal", "The database refused a statement: " + message);
  }
}

int PgConnection::socket() const {
  return PQsocket(conn_);
}

// Reads whatever the socket holds without waiting, then copies out each queued notification's
// payload and frees it.
std::vector<std::string> PgConnection::takeNotifications() {
  std::vector<std::string> payloads;
  if (PQconsumeInput(conn_) == 0) {
    throw CloudError("unavailable", "The database connection is lost: " + errorOf(conn_));
  }
  while (PGnotify* notify = PQnotifies(conn_)) {
    payloads.emplace_back(notify->extra);
    PQfreemem(notify);
  }
  return payloads;
}

// BEGIN goes through exec(), so a lost connection throws here and no transaction object exists.
PgTransaction::PgTransaction(PgConnection& connection) : connection_(connection) {
  connection_.exec("BEGIN");
}

PgTransaction::~PgTransaction() {
  if (!done_) {
    rollBack();
  }
}

// This runs from the destructor, so it must not throw; every CloudError is swallowed.
void PgTransaction::rollBack() noexcept {
  try {
    connection_.exec("ROLLBACK");
  } catch (const CloudError&) {
    // A lost connection rolls the transaction back by itself.
  }
}

// A constructor that throws runs no destructor, so this constructor rolls back itself on failure.
// BEGIN's result is the first one and is removed before results are handed back.
PgTransaction::PgTransaction(PgConnection& connection, const std::vector<PgStatement>& first,
                             std::vector<PgResult>& results)
    : connection_(connection) {
  std::vector<PgStatement> statements{PgStatement{"BEGIN", {}}};
  statements.insert(statements.end(), first.begin(), first.end());
  try {
    results = connection_.execAll(statements);
  } catch (const CloudError&) {
    rollBack();
    throw;
  }
  results.erase(results.begin());
}

// done_ is set only after COMMIT succeeds, so a failed commit is still rolled back by the
// destructor.
void PgTransaction::commit() {
  connection_.exec("COMMIT");
  done_ = true;
}

// If any statement fails, execAll throws before done_ is set, and the destructor rolls back.
// COMMIT's result is last and is dropped.
std::vector<PgResult> PgTransaction::commitAfter(const std::vector<PgStatement>& last) {
  std::vector<PgStatement> statements = last;
  statements.push_back(PgStatement{"COMMIT", {}});
  auto results = connection_.execAll(statements);
  done_ = true;
  results.pop_back();
  return results;
}

}  // namespace jw::cloud::server
