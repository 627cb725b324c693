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
// from the notices themselves when they carry them, else from the change log. Runs a thread of its
// own; onChanges is called there.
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
  // The commits of every account still followed that were made while the listener was away.
  void catchUp(PgConnection& db);
  void listen(PgConnection& db);
  // One round's notices of one account, oldest first.
  void deliver(PgConnection& db, const std::string& uid, std::vector<ChangeNotice>& notices);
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
