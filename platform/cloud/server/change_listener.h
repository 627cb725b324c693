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

// Hears every commit of every server process (PostgreSQL's LISTEN/NOTIFY) and, for the accounts
// this process has live queries of, reads the commits' changes from the change log and hands
// them on, in commit order per account. Runs a thread of its own; onChanges is called there.
class ChangeListener {
 public:
  using OnChanges = std::function<void(const std::string& uid, std::vector<LoggedChange>)>;

  ChangeListener(std::string conninfo, DocumentService& documents, OnChanges onChanges);
  ~ChangeListener();
  ChangeListener(const ChangeListener&) = delete;
  ChangeListener& operator=(const ChangeListener&) = delete;

  // Thread-safe: whether the accounts' changes are wanted here. Counted: each follow needs one
  // unfollow.
  void follow(const std::string& uid);
  void unfollow(const std::string& uid);
  // Joins the thread; no call of onChanges follows.
  void stop();

 private:
  void run();
  void listen(PgConnection& db);
  void deliver(PgConnection& db, const std::map<std::string, std::int64_t>& latest);
  bool followed(const std::string& uid);

  std::string conninfo_;
  DocumentService& documents_;
  OnChanges onChanges_;
  std::mutex mutex_;
  std::map<std::string, int> followers_;
  std::map<std::string, std::int64_t> delivered_;  // the listener thread's own
  std::atomic<bool> stopping_{false};
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  std::thread thread_;
};

}  // namespace jw::cloud::server
