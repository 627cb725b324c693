#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/cloud/backend/cloud_error.h"

struct pg_conn;
struct pg_result;

namespace jw::cloud::server {

// The parameters of one statement, all sent as bound values, never spliced into the SQL.
class PgParams {
 public:
  PgParams& text(std::string_view value);
  PgParams& integer(std::int64_t value);
  PgParams& bytes(std::span<const std::uint8_t> value);
  PgParams& null();

 private:
  friend class PgConnection;
  struct Pointers {
    std::vector<const char*> values;
    std::vector<int> lengths;
  };
  Pointers pointers() const;

  std::vector<std::string> values_;
  std::vector<bool> isNull_;
  std::vector<int> formats_;
};

// The rows of one statement, read in the binary format: integers must be bigint (int8) columns,
// flags boolean columns.
class PgResult {
 public:
  explicit PgResult(pg_result* result) : result_(result) {}
  ~PgResult();
  PgResult(PgResult&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
  PgResult(const PgResult&) = delete;
  PgResult& operator=(const PgResult&) = delete;
  PgResult& operator=(PgResult&& other) noexcept;

  int rows() const;
  bool isNull(int row, int column) const;
  std::string text(int row, int column) const;
  std::int64_t integer(int row, int column) const;
  bool flag(int row, int column) const;
  std::span<const std::uint8_t> bytes(int row, int column) const;

 private:
  pg_result* result_;
};

// A statement and its parameters, for sending several at once. Statements with parameters are
// prepared once per connection, unless their text is one of many (the number of rows varies).
struct PgStatement {
  std::string sql;
  PgParams params;
  bool prepare = true;
};

// One connection to PostgreSQL, used from one thread at a time. Failures throw CloudError:
// "unavailable" when the database cannot be reached, "internal" for a failed statement,
// "aborted" for a serialization failure or deadlock (worth retrying).
class PgConnection {
 public:
  explicit PgConnection(const std::string& conninfo);
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  PgResult exec(std::string_view sql, const PgParams& params = {});
  // The statements in one round trip, their results in order. The first failure throws as
  // exec() does; the statements after it are not run.
  std::vector<PgResult> execAll(const std::vector<PgStatement>& statements);
  // Several statements without parameters (schema creation).
  void execScript(const std::string& sql);
  // Reconnects when the connection was lost; throws "unavailable" when that fails.
  void ensureOpen();

  // For LISTEN: the socket to wait on, and the notifications received so far (payloads).
  int socket() const;
  std::vector<std::string> takeNotifications();

 private:
  void requireOpen() const;
  // The name `sql` is prepared under on this connection, and whether it is new (not yet
  // prepared).
  std::pair<std::string, bool> preparedName(const std::string& sql);
  void dropConnection();
  // The error of a failed statement's result, which it frees.
  backend::CloudError failureOf(pg_result* result);

  std::string conninfo_;
  pg_conn* conn_ = nullptr;
  std::unordered_map<std::string, std::string> prepared_;  // SQL -> statement name
};

// A transaction on a connection: rolled back unless committed.
class PgTransaction {
 public:
  explicit PgTransaction(PgConnection& connection);
  // BEGIN and then `first` in one round trip; `results` receives theirs.
  PgTransaction(PgConnection& connection, const std::vector<PgStatement>& first,
                std::vector<PgResult>& results);
  ~PgTransaction();
  PgTransaction(const PgTransaction&) = delete;
  PgTransaction& operator=(const PgTransaction&) = delete;
  void commit();
  // `last` and then COMMIT in one round trip; the results of `last`.
  std::vector<PgResult> commitAfter(const std::vector<PgStatement>& last);

 private:
  void rollBack() noexcept;

  PgConnection& connection_;
  bool done_ = false;
};

}  // namespace jw::cloud::server
