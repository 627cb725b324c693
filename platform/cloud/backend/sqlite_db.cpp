#include "platform/cloud/backend/sqlite_db.h"

#include <sqlite3.h>

#include <memory>
#include <system_error>

#include "platform/cloud/backend/cloud_error.h"

namespace jw::cloud::backend {

void throwSqliteError(sqlite3* db, int code) {
  const int primary = code & 0xff;
  const std::string detail = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
    throw CloudError("data-loss", "The database file is corrupt: " + detail);
  }
  throw CloudError("internal", "Database failure: " + detail);
}

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
  const int rc =
      sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr);
  if (rc != SQLITE_OK) {
    throwSqliteError(db, rc);
  }
}

SqliteStatement::~SqliteStatement() {
  sqlite3_finalize(statement_);
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
  if (const int rc = sqlite3_bind_int64(statement_, index, value); rc != SQLITE_OK) {
    throwSqliteError(db_, rc);
  }
  return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view value) {
  if (const int rc = sqlite3_bind_text64(statement_, index, value.data(), value.size(),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
      rc != SQLITE_OK) {
    throwSqliteError(db_, rc);
  }
  return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::span<const std::uint8_t> value) {
  static const std::uint8_t empty = 0;
  const void* data = value.empty() ? &empty : value.data();
  if (const int rc = sqlite3_bind_blob64(statement_, index, data, value.size(), SQLITE_TRANSIENT);
      rc != SQLITE_OK) {
    throwSqliteError(db_, rc);
  }
  return *this;
}

bool SqliteStatement::step() {
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) {
    return true;
  }
  if (rc == SQLITE_DONE) {
    return false;
  }
  sqlite3_reset(statement_);
  throwSqliteError(db_, rc);
}

void SqliteStatement::run() {
  while (step()) {
  }
  reset();
}

void SqliteStatement::reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

std::int64_t SqliteStatement::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

std::string SqliteStatement::text(int column) const {
  const auto* data = sqlite3_column_text(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  return data == nullptr
             ? std::string()
             : std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
}

std::span<const std::uint8_t> SqliteStatement::blob(int column) const {
  const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
  const int size = sqlite3_column_bytes(statement_, column);
  return data == nullptr ? std::span<const std::uint8_t>()
                         : std::span(data, static_cast<std::size_t>(size));
}

bool SqliteStatement::isNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file) {
  const std::u8string utf8 = file.u8string();
  const std::string name =
      file.empty() ? std::string(":memory:") : std::string(utf8.begin(), utf8.end());
  const int rc =
      sqlite3_open_v2(name.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3* failed = db_;
    db_ = nullptr;
    const std::string detail = failed != nullptr ? sqlite3_errmsg(failed) : sqlite3_errstr(rc);
    sqlite3_close(failed);
    if ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB) {
      throw CloudError("data-loss", "The database file is corrupt: " + detail);
    }
    throw CloudError("unavailable", "Cannot open the database file: " + detail);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 5000);
}

SqliteDatabase::~SqliteDatabase() {
  sqlite3_close(db_);
}

void SqliteDatabase::exec(std::string_view sql) {
  const std::string text(sql);
  if (const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK) {
    throwSqliteError(db_, rc);
  }
}

void SqliteDatabase::checkIntegrity() {
  auto check = prepare("PRAGMA quick_check");
  if (!check.step() || check.text(0) != "ok") {
    throw CloudError("data-loss", "The database file is corrupt");
  }
}

SqliteDatabase::Transaction::Transaction(SqliteDatabase& db) : db_(db) {
  db_.exec("BEGIN IMMEDIATE");
}

SqliteDatabase::Transaction::~Transaction() {
  if (!done_) {
    sqlite3_exec(db_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

void SqliteDatabase::Transaction::commit() {
  db_.exec("COMMIT");
  done_ = true;
}

namespace {

std::unique_ptr<SqliteDatabase> openWithSchema(const std::filesystem::path& file,
                                               std::string_view schema, Durability durability) {
  auto db = std::make_unique<SqliteDatabase>(file);
  if (!file.empty()) {
    db->checkIntegrity();
    db->exec("PRAGMA journal_mode=WAL");
  }
  db->exec(durability == Durability::full ? "PRAGMA synchronous=FULL"
                                          : "PRAGMA synchronous=NORMAL");
  db->exec(schema);
  return db;
}

void moveAside(const std::filesystem::path& file) {
  std::error_code ignored;
  for (const char* suffix : {"", "-wal", "-shm"}) {
    auto from = file;
    from += suffix;
    auto to = file;
    to += suffix;
    to += ".corrupt";
    std::filesystem::remove(to, ignored);
    std::filesystem::rename(from, to, ignored);
  }
}

}  // namespace

std::unique_ptr<SqliteDatabase> openOrRecreate(const std::filesystem::path& file,
                                               std::string_view schema, Durability durability) {
  try {
    return openWithSchema(file, schema, durability);
  } catch (const CloudError& error) {
    if (error.code() != "data-loss") {
      throw;
    }
  }
  moveAside(file);
  return openWithSchema(file, schema, durability);
}

}  // namespace jw::cloud::backend
