#include "platform/cloud/server/change_listener.h"

#include <poll.h>
#include <unistd.h>

#include <limits>

#include "platform/cloud/backend/cloud_error.h"
#include "platform/cloud/server/log.h"
#include "platform/cloud/server/pg.h"
#include "platform/cloud/server/schema.h"

namespace jw::cloud::server {

ChangeListener::ChangeListener(std::string conninfo, DocumentService& documents,
                               OnChanges onChanges)
    : conninfo_(std::move(conninfo)), documents_(documents), onChanges_(std::move(onChanges)) {
  int fds[2];
  if (pipe(fds) != 0) {
    throw backend::CloudError("internal", "No pipe for the change listener");
  }
  wakeRead_ = fds[0];
  wakeWrite_ = fds[1];
  thread_ = std::thread([this] { run(); });
}

ChangeListener::~ChangeListener() {
  stop();
  close(wakeRead_);
  close(wakeWrite_);
}

void ChangeListener::stop() {
  if (stopping_.exchange(true)) {
    return;
  }
  const char byte = 0;
  (void)!write(wakeWrite_, &byte, 1);
  if (thread_.joinable()) {
    thread_.join();
  }
}

void ChangeListener::follow(const std::string& uid) {
  std::lock_guard lock(mutex_);
  ++followers_[uid];
}

void ChangeListener::unfollow(const std::string& uid) {
  std::lock_guard lock(mutex_);
  const auto found = followers_.find(uid);
  if (found != followers_.end() && --found->second <= 0) {
    followers_.erase(found);
  }
}

bool ChangeListener::followed(const std::string& uid) {
  std::lock_guard lock(mutex_);
  return followers_.contains(uid);
}

void ChangeListener::run() {
  int backoffMs = 100;
  while (!stopping_) {
    try {
      PgConnection db(conninfo_);
      db.exec(std::string("LISTEN ") + kChangeChannel);
      if (!delivered_.empty()) {
        // Commits made while the listener was away: catch up on every account still followed.
        std::map<std::string, std::int64_t> all;
        for (const auto& [uid, seq] : delivered_) {
          all[uid] = std::numeric_limits<std::int64_t>::max();
        }
        deliver(db, all);
      }
      backoffMs = 100;
      listen(db);
    } catch (const backend::CloudError& error) {
      logLine(LogLevel::warning, "change listener: " + error.message());
      pollfd wake{wakeRead_, POLLIN, 0};
      poll(&wake, 1, backoffMs);
      backoffMs = std::min(backoffMs * 2, 5000);
    }
  }
}

void ChangeListener::listen(PgConnection& db) {
  while (!stopping_) {
    // Notifications that came in during the last round's queries are already read off the
    // socket: take them before waiting on it again.
    const auto payloads = db.takeNotifications();
    if (payloads.empty()) {
      pollfd fds[2] = {{db.socket(), POLLIN, 0}, {wakeRead_, POLLIN, 0}};
      poll(fds, 2, -1);
      continue;
    }
    // The newest commit number announced per account in this round.
    std::map<std::string, std::int64_t> latest;
    for (const auto& payload : payloads) {
      const auto space = payload.find(' ');
      if (space == std::string::npos) {
        continue;
      }
      const std::string uid = payload.substr(0, space);
      const std::int64_t seq = std::stoll(payload.substr(space + 1));
      auto& newest = latest[uid];
      newest = std::max(newest, seq);
      if (!delivered_.contains(uid)) {
        delivered_[uid] = seq - 1;
      }
    }
    deliver(db, latest);
  }
}

void ChangeListener::deliver(PgConnection& db, const std::map<std::string, std::int64_t>& latest) {
  for (const auto& [uid, seq] : latest) {
    if (!followed(uid)) {
      delivered_.erase(uid);
      continue;
    }
    auto& done = delivered_[uid];
    if (seq <= done) {
      continue;
    }
    auto changes = documents_.changes(db, uid, done, seq);
    if (!changes.empty()) {
      done = changes.back().seq;
      onChanges_(uid, std::move(changes));
    }
  }
}

}  // namespace jw::cloud::server
