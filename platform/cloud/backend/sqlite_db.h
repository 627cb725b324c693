#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace jw::cloud::backend {

// A thin RAII layer over SQLite for one thread. Values go in only as bound parameters. Failures
// throw CloudError: "data-loss" when the file is corrupt or not a database, else "internal".
class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  SqliteStatement& bind(int index, std::int64_t value);
  SqliteStatement& bind(int index, std::string_view value);
  SqliteStatement& bind(int index, std::span<const std::uint8_t> value);
  // Steps once: true while a row is there.
  bool step();
  // Runs to the end and resets for the next use.
  void run();
  void reset();

  std::int64_t integer(int column) const;
  std::string text(int column) const;
  std::span<const std::uint8_t> blob(int column) const;
  bool isNull(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

class SqliteDatabase {
 public:
  // An empty path opens a private in-memory database.
  explicit SqliteDatabase(const std::filesystem::path& file);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  // Statements without parameters (schema, pragmas).
  void exec(std::string_view sql);
  SqliteStatement prepare(std::string_view sql) { return SqliteStatement(db_, sql); }
  // A statement to keep and run many times.
  std::unique_ptr<SqliteStatement> prepareKept(std::string_view sql) {
    return std::make_unique<SqliteStatement>(db_, sql);
  }
  // Rows the last finished INSERT, UPDATE or DELETE changed.
  std::int64_t changes() const;
  // Throws CloudError("data-loss") unless the file passes SQLite's quick check.
  void checkIntegrity();

  // A transaction: commits in commit(), rolls back when destroyed before that.
  class Transaction {
   public:
    explicit Transaction(SqliteDatabase& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

   private:
    SqliteDatabase& db_;
    bool done_ = false;
  };

 private:
  sqlite3* db_ = nullptr;
};

// full: every commit is on the disk before it returns (survives power loss). normal: in WAL
// mode a commit survives the process crashing at once, and the disk at the next checkpoint.
enum class Durability { full, normal };

// Opens `file` in WAL mode with `schema` applied. A file SQLite finds corrupt is moved aside,
// with its -wal and -shm companions, to "<file>.<UTC time>-<counter>.corrupt" (a name no
// earlier copy holds; only the newest three copies are kept), and a fresh one created.
// `pageCacheKiB`, when not 0, bounds the connection's page cache instead of SQLite's default
// (2 MiB); it is in place before the file is checked, so the check's reading fills it.
std::unique_ptr<SqliteDatabase> openOrRecreate(const std::filesystem::path& file,
                                               std::string_view schema, Durability durability,
                                               std::int64_t pageCacheKiB = 0);

[[noreturn]] void throwSqliteError(sqlite3* db, int code);

}  // namespace jw::cloud::backend
