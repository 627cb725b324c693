#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/cloud/server/db_pool.h"

namespace jw::cloud::server {

// Announces commits on the change channel once they are made, all those waiting in one
// transaction. A notification sent inside each commit's own transaction would take
// PostgreSQL's cluster-wide notification lock in every commit, so that the commits of every
// process would queue on it one after the other. A notice lost with its process is made good
// by the change listeners' periodic catch-up from the change log. Thread-safe.
class Notifier {
 public:
  explicit Notifier(const std::string& conninfo) : worker_(conninfo, 1) {}

  // Does not wait.
  void announce(std::string payload);
  // Sends what was announced so far and stops.
  void drain() { worker_.drain(); }

 private:
  void flush(PgConnection& db);

  std::mutex mutex_;
  std::vector<std::string> waiting_;
  DbPool worker_;  // last: its thread stops first
};

}  // namespace jw::cloud::server
