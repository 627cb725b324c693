#include "platform/cloud/server/notifier.h"

#include "platform/cloud/server/log.h"
#include "platform/cloud/server/pg.h"
#include "platform/cloud/server/row_statements.h"
#include "platform/cloud/server/schema.h"

namespace jw::cloud::server {

void Notifier::announce(std::string payload) {
  bool first = false;
  {
    std::lock_guard lock(mutex_);
    first = waiting_.empty();
    waiting_.push_back(std::move(payload));
  }
  // A flush is already on its way for any others waiting.
  if (first) {
    worker_.post(0, [this](PgConnection& db) { flush(db); });
  }
}

void Notifier::flush(PgConnection& db) {
  std::vector<std::string> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(waiting_);
  }
  // One round trip of one statement over them all, in one implicit transaction: the lock is
  // taken once for them all.
  RowStatements notices(
      std::string("SELECT pg_notify('") + kChangeChannel + "', v.payload) FROM (VALUES", {"text"},
      ") AS v(payload)");
  for (const auto& payload : batch) {
    notices.row().text(payload);
  }
  try {
    db.execAll(notices.statements());
  } catch (const backend::CloudError& error) {
    logLine(LogLevel::warning, "change notices not sent: " + error.message());
  }
}

}  // namespace jw::cloud::server
