#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/cloud/server/document_service.h"

namespace jw::cloud::server {

class PgConnection;
struct ChangeNotice;

// Hears every commit of every server process (PostgreSQL's LISTEN/NOTIFY) and, for the accounts
// this process has live queries of, hands the commits' changes on, in commit order per account:
// from the notices themselves when they carry them, else from the change log. Commits it could
// not hear (before it first reached the database, while it reconnects, before it was told of
// a follower, or whose notice was lost with the process that made them) it reads from the change
// log, the last of them within seconds. Runs a thread of its own; onChanges is called there.
class ChangeListener {
 public:
  using OnChanges = std::function<void(const std::string& uid, std::vector<LoggedChange>)>;

  ChangeListener(std::string conninfo, DocumentService& documents, OnChanges onChanges);
  ~ChangeListener();
  ChangeListener(const ChangeListener&) = delete;
  ChangeListener& operator=(const ChangeListener&) = delete;

  // Thread-safe and non-blocking: every commit of the account numbered after `after` is handed
  // on, none skipped, until as many unfollow calls as follow calls were made. A commit may be
  // handed on more than once (to a follower from an earlier number).
  void follow(const std::string& uid, std::int64_t after);
  void unfollow(const std::string& uid);
  // Thread-safe and non-blocking: the notice of a commit this process made, taken as if it had
  // come from the database, which it does later too (and is then skipped as heard).
  void heard(std::string payload);
  // Joins the thread; no call of onChanges follows.
  void stop();

 private:
  void run();
  // Everything after the positions held, once LISTEN is in force: what came while away.
  void catchUp(PgConnection& db);
  void listen(PgConnection& db);
  // The follows asked for since the last round, read from the change log as far as needed.
  void startFollowing(PgConnection& db);
  // One round's notices of one account, oldest first.
  void deliver(PgConnection& db, const std::string& uid, std::vector<ChangeNotice>& notices);
  bool followed(const std::string& uid);
  void wake();
  void drainWakes();

  std::string conninfo_;
  DocumentService& documents_;
  OnChanges onChanges_;
  std::mutex mutex_;
  std::map<std::string, int> followers_;
  std::map<std::string, std::int64_t> requested_;  // uid -> the earliest position asked for
  std::vector<std::string> local_;                 // notices given to heard()
  // The listener thread's own: per account, the newest commit handed on.
  std::map<std::string, std::int64_t> delivered_;
  std::atomic<bool> stopping_{false};
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  std::thread thread_;
};

}  // namespace jw::cloud::server
