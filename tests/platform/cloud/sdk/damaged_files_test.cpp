// Records damaged in the files of the cache and of the backend: the rest goes on working, the
// damaged record is kept aside and reported once, and nothing crashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "platform/cloud/backend/cloud_error.h"
#include "platform/cloud/backend/sqlite_db.h"
#include "tests/platform/cloud/sdk/sdk_fixture.h"

namespace jw::cloud::sdk::testing {
namespace {

struct Damage {
  const char* name;
  bool inCache;     // else in the backend's file
  const char* sql;  // selects the damaged record's bytes as `bytes` and its key as `key`
  const char* table;
  const char* keptIn;  // the table that holds the record aside afterwards
  bool readOffline;    // read from the cache alone (else from the backend)
  std::vector<std::string> shown;
  std::int64_t valueOfA;
  int loopReports;
  int backendReports;
  const char* updatingB;
};

void PrintTo(const Damage& damage, std::ostream* out) {
  *out << damage.name;
}

const std::vector<Damage> kDamages = {
    {"cached document",
     true,
     "SELECT data, path FROM remote_documents WHERE path LIKE '%/b'",
     "remote_documents SET data = ?1 WHERE path = ?2",
     "damaged_documents",
     true,
     {"a", "c", "d"},
     2,
     1,
     0,
     "ok"},
    {"pending batch",
     true,
     "SELECT writes, id FROM pending_batches WHERE id = (SELECT MIN(id) FROM pending_batches)",
     "pending_batches SET writes = ?1 WHERE id = ?2",
     "quarantined_batches",
     false,
     {"a", "b", "c", "d"},
     1,
     1,
     0,
     "ok"},
    {"backend document",
     false,
     "SELECT data, path FROM documents WHERE path LIKE '%/b'",
     "documents SET data = ?1 WHERE path = ?2",
     "damaged_documents",
     false,
     {"a", "c", "d"},
     2,
     0,
     1,
     "data-loss"},
};

class DamagedFileTest : public SdkTest, public ::testing::WithParamInterface<Damage> {
 protected:
  std::filesystem::path fileOf(const Damage& damage) const {
    return damage.inCache ? cacheFolder_.path() / "cache.sqlite3"
                          : backendFolder_.path() / "backend.sqlite3";
  }
  // Flips the first two bytes of the record, as a failing disk or a stray write might.
  void flipTwoBytes(const Damage& damage) {
    backend::SqliteDatabase db(fileOf(damage));
    auto select = db.prepare(damage.sql);
    ASSERT_TRUE(select.step());
    const auto blob = select.blob(0);
    std::vector<std::uint8_t> bytes(blob.begin(), blob.end());
    const std::string key = select.text(1);  // a path, or a batch id as text
    select.reset();
    bytes[0] ^= 0xff;
    bytes[1] ^= 0xff;
    auto update = db.prepare(std::string("UPDATE ") + damage.table);
    update.bind(1, std::span<const std::uint8_t>(bytes)).bind(2, key);
    update.run();
  }
  std::int64_t rowsIn(const Damage& damage, const char* table) {
    backend::SqliteDatabase db(fileOf(damage));
    auto count = db.prepare(std::string("SELECT COUNT(*) FROM ") + table);
    count.step();
    return count.integer(0);
  }
};

TEST_P(DamagedFileTest, TheRestGoesOnWorkingAndTheDamageIsReportedOnce) {
  const Damage& damage = GetParam();
  std::atomic<int> backendReports{0};
  int loopReports = 0;
  loop_.setUncaughtErrorHandler([&](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const CloudError& failure) {
      loopReports += failure.code() == "data-loss" ? 1 : 100;
    }
  });
  signUp();
  auto& db = sdk_->database();
  for (const char* id : {"a", "b", "c"}) {
    await(db.set(notes() + "/" + id, Map{{"v", 1}}));
  }
  backend_->setReachable(false);
  auto updatedA = db.update(notes() + "/a", Map{{"v", 2}});
  auto setD = db.set(notes() + "/d", Map{{"v", 1}});
  await(db.get(Query{notes(), {}, std::nullopt}, Source::cache));  // both batches are stored
  sdk_.reset();
  loop_.runUntilIdle();
  backend_.reset();

  flipTwoBytes(damage);
  backend::EmbeddedBackendOptions options{backendFolder_.path(), 10};
  options.reportDamage = [&](const CloudError&) { ++backendReports; };
  backend_ = std::make_shared<backend::EmbeddedBackend>(options);
  sdk_ = makeSdk(cacheFolder_.path());
  signUp();
  backend_->setReachable(!damage.readOffline);
  const auto read = await(sdk_->database().get(
      Query{notes(), {}, std::nullopt}, damage.readOffline ? Source::cache : Source::server));
  std::vector<std::string> ids;
  for (const auto& doc : read.docs) {
    ids.push_back(doc.id());
  }
  EXPECT_EQ(ids, damage.shown);
  ASSERT_FALSE(read.docs.empty());
  EXPECT_EQ(read.docs[0].data().find("v")->asInt(), damage.valueOfA);

  backend_->setReachable(true);
  EXPECT_EQ(codeOf(sdk_->database().update(notes() + "/b", Map{{"v", 3}})), damage.updatingB);
  await(sdk_->database().get(Query{notes(), {}, std::nullopt}));  // meets the damage again
  EXPECT_EQ(loopReports, damage.loopReports);
  EXPECT_EQ(backendReports.load(), damage.backendReports);
  sdk_.reset();
  loop_.runUntilIdle();
  backend_.reset();
  EXPECT_EQ(rowsIn(damage, damage.keptIn), 1);
}

INSTANTIATE_TEST_SUITE_P(Records, DamagedFileTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

}  // namespace
}  // namespace jw::cloud::sdk::testing
