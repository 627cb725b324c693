#include "platform/cloud/server/pg.h"

#include <arpa/inet.h>
#include <libpq-fe.h>

#include <cstring>

#include "platform/cloud/backend/cloud_error.h"

namespace jw::cloud::server {
namespace {

using backend::CloudError;

std::string errorOf(pg_conn* conn) {
  std::string message = conn != nullptr ? PQerrorMessage(conn) : "out of memory";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
    message.pop_back();
  }
  return message;
}

}  // namespace

PgParams& PgParams::text(std::string_view value) {
  values_.emplace_back(value);
  isNull_.push_back(false);
  formats_.push_back(0);
  return *this;
}

PgParams& PgParams::integer(std::int64_t value) {
  return text(std::to_string(value));
}

PgParams& PgParams::bytes(std::span<const std::uint8_t> value) {
  values_.emplace_back(reinterpret_cast<const char*>(value.data()), value.size());
  isNull_.push_back(false);
  formats_.push_back(1);
  return *this;
}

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

bool PgResult::flag(int row, int column) const {
  return PQgetlength(result_, row, column) == 1 && PQgetvalue(result_, row, column)[0] != 0;
}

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

void PgConnection::ensureOpen() {
  if (conn_ != nullptr && PQstatus(conn_) == CONNECTION_OK) {
    return;
  }
  if (conn_ != nullptr) {
    PQfinish(conn_);
  }
  conn_ = PQconnectdb(conninfo_.c_str());
  if (conn_ == nullptr || PQstatus(conn_) != CONNECTION_OK) {
    const std::string message = errorOf(conn_);
    if (conn_ != nullptr) {
      PQfinish(conn_);
      conn_ = nullptr;
    }
    throw CloudError("unavailable", "The database cannot be reached: " + message);
  }
  PQclear(PQexec(conn_, "SET client_min_messages = warning"));
}

PgResult PgConnection::exec(std::string_view sql, const PgParams& params) {
  if (conn_ == nullptr || PQstatus(conn_) != CONNECTION_OK) {
    throw CloudError("unavailable", "The database connection is lost");
  }
  std::vector<const char*> values;
  std::vector<int> lengths;
  for (std::size_t i = 0; i < params.values_.size(); ++i) {
    values.push_back(params.isNull_[i] ? nullptr : params.values_[i].data());
    lengths.push_back(static_cast<int>(params.values_[i].size()));
  }
  const std::string statement(sql);
  pg_result* result =
      PQexecParams(conn_, statement.c_str(), static_cast<int>(values.size()), nullptr,
                   values.data(), lengths.data(), params.formats_.data(), 1);
  const auto status = PQresultStatus(result);
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
    return PgResult(result);
  }
  const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
  const std::string code = state != nullptr ? state : "";
  const std::string message = result != nullptr ? PQresultErrorMessage(result) : errorOf(conn_);
  PQclear(result);
  if (PQstatus(conn_) != CONNECTION_OK) {
    throw CloudError("unavailable", "The database connection is lost");
  }
  if (code == "40001" || code == "40P01") {
    throw CloudError("aborted", "The database transaction was aborted: " + message);
  }
  throw CloudError("internal", "The database refused a statement: " + message);
}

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

PgTransaction::PgTransaction(PgConnection& connection) : connection_(connection) {
  connection_.exec("BEGIN");
}

PgTransaction::~PgTransaction() {
  if (!done_) {
    try {
      connection_.exec("ROLLBACK");
    } catch (const CloudError&) {
      // A lost connection rolls the transaction back by itself.
    }
  }
}

void PgTransaction::commit() {
  connection_.exec("COMMIT");
  done_ = true;
}

}  // namespace jw::cloud::server
