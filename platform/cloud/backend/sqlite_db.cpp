/*
 * Wraps one SQLite connection and its prepared statements, and turns every failing result code
 * into a CloudError through throwSqliteError. SqliteStatement binds, steps and reads statements,
 * and Transaction brackets writes with BEGIN IMMEDIATE, rolling back when it is destroyed before
 * commit. openOrRecreate opens a file through openWithSchema. When that reports data loss, it
 * renames the file and its WAL companions under a unique timestamped name, prunes old copies and
 * opens a fresh file.
 */
#include "platform/cloud/backend/sqlite_db.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/cloud/backend/cloud_error.h"

namespace jw::cloud::backend {

void throwSqliteError(sqlite3* db, int code) {
  // Extended result codes are on, so the low byte gives the primary code, and an extended corrupt
  // code still counts as corrupt.
  const int primary = code & 0xff;
  // With a connection, this is the message of that connection's latest failure; without one, it is
  // the generic text for the code.
  const std::string detail = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
    throw CloudError("data-loss", "The database file is corrupt: " + detail);
  }
  throw CloudError("internal", "Database failure: " + detail);
}

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
  // Passing the size means sql can be a view without a terminating NUL.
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
  // SQLITE_TRANSIENT makes SQLite copy the text, so the view only needs to live until bind
  // returns.
  if (const int rc = sqlite3_bind_text64(statement_, index, value.data(), value.size(),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
      rc != SQLITE_OK) {
    throwSqliteError(db_, rc);
  }
  return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::span<const std::uint8_t> value) {
  static const std::uint8_t empty = 0;
  // SQLite binds a null pointer as SQL NULL. Pointing at a static byte with size 0 keeps an empty
  // span a zero-length blob.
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
  // The statement is reset before the throw, so it is back at its start for another run.
  sqlite3_reset(statement_);
  throwSqliteError(db_, rc);
}

void SqliteStatement::run() {
  // Steps through every row and discards the rows.
  while (step()) {
  }
  // reset also clears the bindings, so a kept statement does not carry an old value into its next
  // use.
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
  // The text is read before its byte count. A NULL column reads as an empty string, so isNull is
  // needed to tell the two apart.
  return data == nullptr
             ? std::string()
             : std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
}

std::span<const std::uint8_t> SqliteStatement::blob(int column) const {
  const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
  const int size = sqlite3_column_bytes(statement_, column);
  // A NULL or empty blob gives an empty span. The span points into SQLite's memory, which stays
  // valid only until the next step, reset or finalize.
  return data == nullptr ? std::span<const std::uint8_t>()
                         : std::span(data, static_cast<std::size_t>(size));
}

bool SqliteStatement::isNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file) {
  const std::u8string utf8 = file.u8string();
  // An empty path maps to ":memory:"; any other path is passed as its UTF-8 bytes.
  const std::string name =
      file.empty() ? std::string(":memory:") : std::string(utf8.begin(), utf8.end());
  // NOMUTEX drops SQLite's per-connection locking, so the connection must be used from one thread
  // at a time.
  const int rc =
      sqlite3_open_v2(name.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails. The handle is read for its message
    // and closed here, because a throwing constructor runs no destructor.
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
  // A statement waits up to 5 s for another connection's lock before it fails as busy.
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

std::int64_t SqliteDatabase::changes() const {
  return sqlite3_changes64(db_);
}

void SqliteDatabase::checkIntegrity() {
  auto check = prepare("PRAGMA quick_check");
  if (!check.step() || check.text(0) != "ok") {
    throw CloudError("data-loss", "The database file is corrupt");
  }
}

SqliteDatabase::Transaction::Transaction(SqliteDatabase& db) : db_(db) {
  // IMMEDIATE takes the write lock at the start, so a lock conflict fails here and not partway
  // through the writes.
  db_.exec("BEGIN IMMEDIATE");
}

SqliteDatabase::Transaction::~Transaction() {
  if (!done_) {
    // Errors are ignored here, because a destructor must not throw.
    sqlite3_exec(db_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

void SqliteDatabase::Transaction::commit() {
  db_.exec("COMMIT");
  // done_ is set only after COMMIT succeeds; if COMMIT throws, the destructor still rolls back.
  done_ = true;
}

namespace {

std::unique_ptr<SqliteDatabase> openWithSchema(const std::filesystem::path& file,
                                               std::string_view schema, Durability durability,
                                               std::int64_t pageCacheKiB) {
  auto db = std::make_unique<SqliteDatabase>(file);
  if (pageCacheKiB != 0) {
    // SQLite reads a negative cache_size as KiB, so a value of 8192 asks for 8 MiB.
    db->exec("PRAGMA cache_size=" + std::to_string(-pageCacheKiB));
  }
  // An in-memory database has no file to check and no WAL.
  if (!file.empty()) {
    db->checkIntegrity();
    db->exec("PRAGMA journal_mode=WAL");
  }
  db->exec(durability == Durability::full ? "PRAGMA synchronous=FULL"
                                          : "PRAGMA synchronous=NORMAL");
  // The schema runs on every open, so it must accept tables that already exist, as CREATE TABLE IF
  // NOT EXISTS does.
  db->exec(schema);
  return db;
}

// How many moved-aside copies of one file are kept; older ones are removed.
constexpr std::size_t kKeptCorruptCopies = 3;
// The main file's empty suffix comes first.
constexpr const char* kCompanions[] = {"", "-wal", "-shm"};

// The time now as "YYYYMMDDTHHMMSSZ", which sorts as it runs.
std::string utcStamp() {
  using namespace std::chrono;
  const auto now = floor<seconds>(system_clock::now());
  const auto day = floor<days>(now);
  const year_month_day date(day);
  // The time since midnight, split into hours, minutes and seconds.
  const hh_mm_ss time(now - day);
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02u%02uT%02d%02d%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return text;
}

// "<file><companion>.<stamp>-<counter>.corrupt"
std::filesystem::path corruptCopy(const std::filesystem::path& file, const char* companion,
                                  const std::string& tag) {
  auto name = file;
  name += companion;
  name += "." + tag + ".corrupt";
  return name;
}

// The tags of the file's moved-aside copies, oldest first. Names are compared as UTF-8, as
// other files in the folder may have names of any script.
std::vector<std::pair<std::string, std::uint64_t>> corruptTags(const std::filesystem::path& file) {
  // Only copies of the main file match this prefix: in "db-wal.<tag>.corrupt" a "-" stands where
  // the "." is needed.
  const std::u8string prefix = file.filename().u8string() + u8".";
  const std::u8string suffix = u8".corrupt";
  std::vector<std::pair<std::string, std::uint64_t>> tags;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error)) {
    const std::u8string name = entry.path().filename().u8string();
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix)) {
      continue;
    }
    const std::string tag(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()),
                          name.end() - static_cast<std::ptrdiff_t>(suffix.size()));
    const auto dash = tag.find('-');
    const std::size_t digits = dash == std::string::npos ? 0 : tag.size() - dash - 1;
    // Allowing at most 18 digits keeps stoull within 64 bits.
    if (digits == 0 || digits > 18 ||
        tag.find_first_not_of("0123456789", dash + 1) != std::string::npos) {
      continue;
    }
    tags.emplace_back(tag.substr(0, dash), std::stoull(tag.substr(dash + 1)));
  }
  // Sorts by stamp text, then by counter as a number, so counter 10 follows 9; text order would
  // put "-10" before "-9".
  std::sort(tags.begin(), tags.end());
  return tags;
}

// Renames the file and its companions to fresh names that no earlier copy holds, then removes
// all but the newest few copies.
void moveAside(const std::filesystem::path& file) {
  const std::string stamp = utcStamp();
  std::uint64_t counter = 1;
  for (const auto& [earlierStamp, earlierCounter] : corruptTags(file)) {
    if (earlierStamp == stamp) {
      // If copies "-1" and "-2" already exist for this second, the new copy gets 3.
      counter = std::max(counter, earlierCounter + 1);
    }
  }
  std::error_code ignored;
  const auto taken = [&](const std::string& tag) {
    return std::any_of(std::begin(kCompanions), std::end(kCompanions), [&](const char* companion) {
      return std::filesystem::exists(corruptCopy(file, companion, tag), ignored);
    });
  };
  // This also skips tags that only a companion's copy holds, because corruptTags lists copies of
  // the main file only.
  while (taken(stamp + "-" + std::to_string(counter))) {
    ++counter;
  }
  const std::string tag = stamp + "-" + std::to_string(counter);
  for (const char* companion : kCompanions) {
    auto from = file;
    from += companion;
    // Renaming a companion that does not exist fails, and that error is ignored.
    std::filesystem::rename(from, corruptCopy(file, companion, tag), ignored);
  }
  auto tags = corruptTags(file);
  // Each tag removed here takes all three of its companion copies with it.
  while (tags.size() > kKeptCorruptCopies) {
    const std::string oldest = tags.front().first + "-" + std::to_string(tags.front().second);
    for (const char* companion : kCompanions) {
      std::filesystem::remove(corruptCopy(file, companion, oldest), ignored);
    }
    tags.erase(tags.begin());
  }
}

}  // namespace

std::unique_ptr<SqliteDatabase> openOrRecreate(const std::filesystem::path& file,
                                               std::string_view schema, Durability durability,
                                               std::int64_t pageCacheKiB) {
  try {
    return openWithSchema(file, schema, durability, pageCacheKiB);
  } catch (const CloudError& error) {
    // Only corruption leads to moving the file aside. Other failures, such as a file that cannot
    // be opened, propagate to the caller.
    if (error.code() != "data-loss") {
      throw;
    }
  }
  // The connection from the failed attempt was destroyed during unwinding, so the files are closed
  // before they are renamed.
  moveAside(file);
  // If this second open fails, its error propagates to the caller.
  return openWithSchema(file, schema, durability, pageCacheKiB);
}

}  // namespace jw::cloud::backend
