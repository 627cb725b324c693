#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
  PgResult& operator=(PgResult&&) = delete;

  int rows() const;
  bool isNull(int row, int column) const;
  std::string text(int row, int column) const;
  std::int64_t integer(int row, int column) const;
  bool flag(int row, int column) const;
  std::span<const std::uint8_t> bytes(int row, int column) const;

 private:
  pg_result* result_;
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
  // Several statements without parameters (schema creation).
  void execScript(const std::string& sql);
  // Reconnects when the connection was lost; throws "unavailable" when that fails.
  void ensureOpen();

  // For LISTEN: the socket to wait on, and the notifications received so far (payloads).
  int socket() const;
  std::vector<std::string> takeNotifications();

 private:
  std::string conninfo_;
  pg_conn* conn_ = nullptr;
};

// A transaction on a connection: rolled back unless commit() was called.
class PgTransaction {
 public:
  explicit PgTransaction(PgConnection& connection);
  ~PgTransaction();
  PgTransaction(const PgTransaction&) = delete;
  PgTransaction& operator=(const PgTransaction&) = delete;
  void commit();

 private:
  PgConnection& connection_;
  bool done_ = false;
};

}  // namespace jw::cloud::server
