#include "platform/cloud/server/change_listener.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <limits>

#include "platform/cloud/backend/cloud_error.h"
#include "platform/cloud/server/change_notice.h"
#include "platform/cloud/server/log.h"
#include "platform/cloud/server/pg.h"
#include "platform/cloud/server/schema.h"

namespace jw::cloud::server {
namespace {

constexpr std::int64_t kNewest = std::numeric_limits<std::int64_t>::max();
// Notices are sent after their commits and can be lost with their process: this often, the
// followed accounts are read from the change log too.
constexpr auto kCatchUpEvery = std::chrono::seconds(2);

}  // namespace

ChangeListener::ChangeListener(std::string conninfo, DocumentService& documents,
                               OnChanges onChanges)
    : conninfo_(std::move(conninfo)), documents_(documents), onChanges_(std::move(onChanges)) {
  int fds[2];
  // Non-blocking both ways: a full pipe already holds a wake, and follow() must not wait.
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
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
  wake();
  if (thread_.joinable()) {
    thread_.join();
  }
}

void ChangeListener::follow(const std::string& uid, std::int64_t after) {
  {
    std::lock_guard lock(mutex_);
    ++followers_[uid];
    const auto [asked, added] = requested_.try_emplace(uid, after);
    if (!added) {
      asked->second = std::min(asked->second, after);
    }
  }
  wake();
}

void ChangeListener::unfollow(const std::string& uid) {
  std::lock_guard lock(mutex_);
  const auto found = followers_.find(uid);
  if (found != followers_.end() && --found->second <= 0) {
    followers_.erase(found);
    requested_.erase(uid);
  }
}

void ChangeListener::heard(std::string payload) {
  {
    std::lock_guard lock(mutex_);
    local_.push_back(std::move(payload));
  }
  wake();
}

bool ChangeListener::followed(const std::string& uid) {
  std::lock_guard lock(mutex_);
  return followers_.contains(uid);
}

void ChangeListener::wake() {
  const char byte = 0;
  (void)!write(wakeWrite_, &byte, 1);
}

void ChangeListener::drainWakes() {
  char bytes[64];
  while (read(wakeRead_, bytes, sizeof bytes) > 0) {
  }
}

void ChangeListener::run() {
  int backoffMs = 100;
  while (!stopping_) {
    try {
      PgConnection db(conninfo_);
      db.exec(std::string("LISTEN ") + kChangeChannel);
      catchUp(db);
      backoffMs = 100;
      listen(db);
    } catch (const backend::CloudError& error) {
      logLine(LogLevel::warning, "change listener: " + error.message());
      pollfd wake{wakeRead_, POLLIN, 0};
      poll(&wake, 1, backoffMs);
      drainWakes();  // follows wait for the connection; they are taken once it is made
      backoffMs = std::min(backoffMs * 2, 5000);
    }
  }
}

void ChangeListener::catchUp(PgConnection& db) {
  for (auto it = delivered_.begin(); it != delivered_.end();) {
    it = followed(it->first) ? std::next(it) : delivered_.erase(it);
  }
  // One round trip for every account: the notices wait behind it.
  for (auto& [uid, changes] : documents_.changesSince(db, delivered_)) {
    delivered_[uid] = changes.back().seq;
    onChanges_(uid, std::move(changes));
  }
}

void ChangeListener::listen(PgConnection& db) {
  auto nextCatchUp = std::chrono::steady_clock::now() + kCatchUpEvery;
  while (!stopping_) {
    drainWakes();
    startFollowing(db);
    if (const auto now = std::chrono::steady_clock::now(); now >= nextCatchUp) {
      catchUp(db);
      nextCatchUp = now + kCatchUpEvery;
    }
    // Notifications that came in during the last round's queries are already read off the
    // socket: take them before waiting on it again.
    auto payloads = db.takeNotifications();
    {
      std::lock_guard lock(mutex_);
      payloads.insert(payloads.end(), std::make_move_iterator(local_.begin()),
                      std::make_move_iterator(local_.end()));
      local_.clear();
    }
    if (payloads.empty()) {
      pollfd fds[2] = {{db.socket(), POLLIN, 0}, {wakeRead_, POLLIN, 0}};
      const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
          nextCatchUp - std::chrono::steady_clock::now());
      poll(fds, 2, static_cast<int>(std::max<std::int64_t>(wait.count(), 0)) + 1);
      continue;
    }
    // Per account, in commit order.
    std::map<std::string, std::vector<ChangeNotice>> notices;
    for (const auto& payload : payloads) {
      if (auto notice = ChangeNotice::decode(payload)) {
        notices[notice->uid].push_back(std::move(*notice));
      }
    }
    for (auto& [uid, announced] : notices) {
      deliver(db, uid, announced);
    }
  }
}

void ChangeListener::startFollowing(PgConnection& db) {
  std::map<std::string, std::int64_t> asked;
  {
    std::lock_guard lock(mutex_);
    asked.swap(requested_);
  }
  for (const auto& [uid, after] : asked) {
    const auto [position, added] = delivered_.try_emplace(uid, after);
    if (!added && position->second <= after) {
      continue;  // heard from there on already
    }
    // Set before reading, so that a connection lost meanwhile catches up from here.
    position->second = after;
    auto changes = documents_.changes(db, uid, after, kNewest);
    if (!changes.empty()) {
      position->second = changes.back().seq;
      onChanges_(uid, std::move(changes));
    }
  }
}

void ChangeListener::deliver(PgConnection& db, const std::string& uid,
                             std::vector<ChangeNotice>& notices) {
  if (!followed(uid)) {
    delivered_.erase(uid);
    return;
  }
  const auto position = delivered_.find(uid);
  if (position == delivered_.end()) {
    return;  // followed since this round began: its follow reads these from the change log
  }
  std::int64_t& done = position->second;
  std::vector<LoggedChange> changes;
  for (auto& notice : notices) {
    if (notice.seq <= done) {
      continue;
    }
    if (notice.seq == done + 1 && notice.changes) {
      changes.insert(changes.end(), std::make_move_iterator(notice.changes->begin()),
                     std::make_move_iterator(notice.changes->end()));
    } else {
      // Too large for its notice, or after a gap: from the change log.
      auto logged = documents_.changes(db, uid, done, notice.seq);
      changes.insert(changes.end(), std::make_move_iterator(logged.begin()),
                     std::make_move_iterator(logged.end()));
    }
    done = notice.seq;
  }
  if (!changes.empty()) {
    onChanges_(uid, std::move(changes));
  }
}

}  // namespace jw::cloud::server
