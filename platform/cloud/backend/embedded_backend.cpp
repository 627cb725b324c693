/*
 * Serves accounts and documents for the embedded backend from one SQLite file, with every request
 * run as a job on a single serial worker thread. Public calls wrap their work in serve, which
 * turns thrown errors into failed replies. Sessions, the commit refusal, held sign-ins and the
 * commit log sit under mutex_, while document and reachability watchers sit under the recursive
 * watchMutex_, which is held while any watcher is called. A commit resolves the token to a uid,
 * stores the writes at a strictly increasing time, appends them to the log and then notifies the
 * watchers of other tokens.
 */
#include "platform/cloud/backend/embedded_backend.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>

#include "platform/cloud/backend/account_store.h"
#include "platform/cloud/backend/document_store.h"
#include "platform/cloud/backend/paths.h"
#include "platform/cloud/backend/secure_random.h"
#include "platform/cloud/backend/serial_worker.h"
#include "platform/cloud/backend/sqlite_db.h"

namespace jw::cloud::backend {
namespace {

CloudError unavailable() {
  return CloudError("unavailable", "The backend cannot be reached");
}

CloudError unknownSession() {
  return CloudError("permission-denied", "The request carries no valid session");
}

// The four schema scripts are joined into one string, so openOrRecreate creates every table from a
// single script.
std::string schema() {
  return std::string(AccountStore::kSchema) + SignInLimiter::kSchema + DocumentStore::kSchema +
         DamagedDocuments::kSchema;
}

// Wall time at microsecond resolution: micros 5123456 gives {5, 123456000}, so for times after the
// epoch the nanoseconds are a multiple of 1000.
channels::Timestamp wallClockNow() {
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  return channels::Timestamp{micros / 1000000,
                             static_cast<std::int32_t>((micros % 1000000) * 1000)};
}

}  // namespace

class EmbeddedBackend::Impl {
 public:
  explicit Impl(EmbeddedBackendOptions options)
      : db_([&] {
          // The folder is created first because the database file is opened inside it.
          std::filesystem::create_directories(options.folder);
          // The server's copy: an acknowledged commit must survive even a power loss.
          return openOrRecreate(options.folder / "backend.sqlite3", schema(), Durability::full);
        }()),
        accounts_(*db_, options.pbkdf2Iterations, std::move(options.rateLimitClock)),
        documents_(*db_, std::move(options.reportDamage)) {}

  // Every call does its work on the worker, checking reachability when it runs, so replies come
  // in call order and never from inside the call.
  template <typename T, typename Work>
  void serve(Reply<T> reply, Work work) {
    // mutable lets the moved-in reply and work be called through a non-const call operator.
    worker_.post([this, reply = std::move(reply), work = std::move(work)]() mutable {
      if (!reachable_) {
        reply(unavailable());
        return;
      }
      try {
        // Only CloudError keeps its own code; any other std::exception becomes "internal" with its
        // message.
        reply(Outcome<T>(work()));
      } catch (const CloudError& error) {
        reply(error);
      } catch (const std::exception& error) {
        reply(CloudError("internal", error.what()));
      }
    });
  }

  Session startSession(Account account) {
    Session session{std::move(account), secureRandomId(40)};
    std::lock_guard lock(mutex_);
    // Sessions live only in memory, so a new backend knows no earlier token; a token already
    // present would be overwritten.
    sessions_[session.token] = session.account;
    return session;
  }

  std::string uidOf(const std::string& token) {
    std::lock_guard lock(mutex_);
    const auto found = sessions_.find(token);
    if (found == sessions_.end()) {
      // An unknown or signed-out token fails before any work is done.
      throw unknownSession();
    }
    return found->second.uid;
  }

  channels::Timestamp nextCommitTime() {
    // Strictly increasing, so that later commits always carry later server times.
    auto now = wallClockNow();
    // Example: after {7, 999999000}, a reading at or before it becomes {7, 1000000000}, which
    // rolls over to {8, 0}. lastCommitTime_ takes no lock because commit runs only as a worker
    // job.
    if (now <= lastCommitTime_) {
      now = lastCommitTime_;
      now.nanoseconds += 1000;
      if (now.nanoseconds > 999999999) {
        now.seconds += 1;
        now.nanoseconds -= 1000000000;
      }
    }
    lastCommitTime_ = now;
    return now;
  }

  CommitResult commit(const std::string& token, const std::vector<Write>& writes) {
    const std::string uid = uidOf(token);
    {
      std::lock_guard lock(mutex_);
      // The refusal is checked before any document work, so a refused commit stores nothing, takes
      // no commit time and leaves the log unchanged.
      if (refusal_) {
        throw CloudError(*refusal_, "The commit was refused");
      }
    }
    CommitResult result = documents_.commit(uid, writes, nextCommitTime());
    // The log entry is built and appended only after documents_.commit returns; a throw there
    // leaves both the log and the watchers untouched.
    auto logged = logEntryOf(writes);
    {
      std::lock_guard lock(mutex_);
      commits_.push_back(std::move(logged));
    }
    // Watchers are notified after mutex_ is released; the committer's token is passed so that its
    // own watches are skipped.
    notifyWatchers(result.documents, token);
    return result;
  }

  // One accepted write as the commit log keeps it: its keys end to end in one string, so that
  // logging a document of many fields costs a few allocations, not one or more per key.
  struct LoggedWrite {
    std::string path;
    Write::Kind kind;
    std::string keys;
    std::vector<std::size_t> keyEnds;
  };

  // Two passes per write: the first sums the key lengths so that keys is allocated once. Example:
  // keys "a" and "bc" give keys "abc" and keyEnds {1, 3}.
  static std::vector<LoggedWrite> logEntryOf(const std::vector<Write>& writes) {
    std::vector<LoggedWrite> entry;
    entry.reserve(writes.size());
    for (const auto& write : writes) {
      LoggedWrite logged{write.path, write.kind, {}, {}};
      std::size_t length = 0;
      for (const auto& field : write.data) {
        length += field.first.size();
      }
      logged.keys.reserve(length);
      logged.keyEnds.reserve(write.data.size());
      for (const auto& field : write.data) {
        logged.keys += field.first;
        logged.keyEnds.push_back(logged.keys.size());
      }
      entry.push_back(std::move(logged));
    }
    return entry;
  }

  // The inverse of logEntryOf: each end is where one key stops and the next begins, so keyEnds {1,
  // 3} over "abc" gives "a" and "bc" again.
  static CommitRecord recordOf(const std::vector<LoggedWrite>& entry) {
    CommitRecord record;
    for (const auto& logged : entry) {
      CommittedWrite write{logged.path, logged.kind, {}};
      std::size_t begin = 0;
      for (const std::size_t end : logged.keyEnds) {
        write.fieldKeys.push_back(logged.keys.substr(begin, end - begin));
        begin = end;
      }
      record.push_back(std::move(write));
    }
    return record;
  }

  void notifyWatchers(const std::vector<DocumentChange>& changes, const std::string& committer) {
    std::lock_guard lock(watchMutex_);
    // The loop runs with watchMutex_ held, so an unwatch on another thread waits until every
    // callback here has returned.
    for (const auto& [id, watch] : watches_) {
      if (watch.token == committer) {
        continue;
      }
      std::vector<DocumentChange> relevant;
      for (const auto& change : changes) {
        // Only a change whose direct parent equals the watched collection is delivered; documents
        // in deeper subcollections are not.
        if (parentOf(change.path) == watch.collection) {
          relevant.push_back(change);
        }
      }
      // A watch with an empty callback, or with nothing relevant, is skipped.
      if (!relevant.empty() && watch.onChange) {
        watch.onChange(std::move(relevant));
      }
    }
  }

  struct Watch {
    std::string token;
    std::string collection;
    std::function<void(std::vector<DocumentChange>)> onChange;
  };

  std::unique_ptr<SqliteDatabase> db_;
  AccountStore accounts_;
  DocumentStore documents_;
  std::atomic<bool> reachable_{true};
  channels::Timestamp lastCommitTime_;

  std::mutex mutex_;  // sessions, refusal, held sign-ins, commit log
  std::map<std::string, Account> sessions_;
  std::optional<std::string> refusal_;
  bool signInsHeld_ = false;
  // Each entry is signIn's whole answer, run later with a refusal code or none.
  std::vector<std::function<void(std::optional<std::string>)>> heldSignIns_;
  // Kept compact and expanded into CommitRecord only when commits() is read.
  std::vector<std::vector<LoggedWrite>> commits_;

  // Held while a watcher's callback runs, so that unwatch() returns only once it cannot run.
  std::recursive_mutex watchMutex_;
  std::map<SubscriptionId, Watch> watches_;
  std::map<SubscriptionId, std::function<void(bool)>> reachabilityWatches_;
  // One counter serves both kinds of watch, so an id never names a document watch and a
  // reachability watch at once.
  SubscriptionId nextId_ = 1;

  // Last member: its thread stops first, while everything it uses still exists.
  SerialWorker worker_;
};

EmbeddedBackend::EmbeddedBackend(EmbeddedBackendOptions options)
    : impl_(std::make_shared<Impl>(std::move(options))) {}

// The worker is stopped before impl_ is released, so no queued job, which holds only a raw Impl
// pointer, runs after this.
EmbeddedBackend::~EmbeddedBackend() {
  impl_->worker_.stop();
}

void EmbeddedBackend::createUser(std::string email, std::string password, Reply<Session> reply) {
  impl_->serve<Session>(std::move(reply), [impl = impl_.get(), email = std::move(email),
                                           password = std::move(password)] {
    return impl->startSession(impl->accounts_.create(email, password));
  });
}

void EmbeddedBackend::signIn(std::string email, std::string password, Reply<Session> reply) {
  auto answer = [impl = impl_.get(), email = std::move(email), password = std::move(password),
                 reply = std::move(reply)](std::optional<std::string> code) {
    // answer's captures are const, so reply is copied into serve here; a given code is thrown
    // inside the worker job, so a refusal still reaches the reply in order with other calls.
    impl->serve<Session>(reply, [impl, email, password, code] {
      if (code) {
        throw CloudError(*code, "The sign-in was refused");
      }
      return impl->startSession(impl->accounts_.verify(email, password));
    });
  };
  {
    std::lock_guard lock(impl_->mutex_);
    // Checked under mutex_, so a sign-in racing holdSignIns is either held or answered, never
    // both; the answer itself runs outside the lock.
    if (impl_->signInsHeld_) {
      impl_->heldSignIns_.push_back(std::move(answer));
      return;
    }
  }
  answer(std::nullopt);
}

void EmbeddedBackend::signOut(std::string token) {
  std::lock_guard lock(impl_->mutex_);
  impl_->sessions_.erase(token);
}

void EmbeddedBackend::commit(std::string token, SharedWrites writes, Reply<CommitResult> reply) {
  impl_->serve<CommitResult>(
      std::move(reply), [impl = impl_.get(), token = std::move(token), writes = std::move(writes)] {
        return impl->commit(token, *writes);
      });
}

void EmbeddedBackend::runQuery(std::string token, Query query, Reply<std::vector<Document>> reply) {
  impl_->serve<std::vector<Document>>(
      std::move(reply), [impl = impl_.get(), token = std::move(token), query = std::move(query)] {
        return impl->documents_.run(impl->uidOf(token), query);
      });
}

SubscriptionId EmbeddedBackend::watch(std::string token, std::string collectionPath,
                                      std::function<void(std::vector<DocumentChange>)> onChange) {
  std::lock_guard lock(impl_->watchMutex_);
  // An id is taken even when the watch is refused, so every caller gets one; a refused watch never
  // fires, and unwatch of its id erases nothing.
  const SubscriptionId id = impl_->nextId_++;
  bool allowed = false;
  try {
    validateCollectionPath(collectionPath);
    // A malformed path, an unknown token and a collection outside the user's folder all leave the
    // watch unregistered instead of throwing to the caller.
    allowed = isInsideUser(collectionPath, impl_->uidOf(token));
  } catch (const CloudError&) {
    allowed = false;
  }
  if (allowed) {
    impl_->watches_[id] =
        Impl::Watch{std::move(token), std::move(collectionPath), std::move(onChange)};
  }
  return id;
}

SubscriptionId EmbeddedBackend::watchReachability(std::function<void(bool)> onChange) {
  std::lock_guard lock(impl_->watchMutex_);
  const SubscriptionId id = impl_->nextId_++;
  impl_->reachabilityWatches_[id] = std::move(onChange);
  return id;
}

void EmbeddedBackend::unwatch(SubscriptionId id) {
  std::lock_guard lock(impl_->watchMutex_);
  impl_->watches_.erase(id);
  impl_->reachabilityWatches_.erase(id);
}

bool EmbeddedBackend::reachable() const {
  return impl_->reachable_;
}

void EmbeddedBackend::setReachable(bool reachable) {
  // exchange returns the previous value, so a call that changes nothing posts nothing and watchers
  // hear only real changes.
  if (impl_->reachable_.exchange(reachable) == reachable) {
    return;
  }
  // Posted to the worker, so watchers hear the change on the backend's thread, after the jobs
  // already queued.
  impl_->worker_.post([impl = impl_.get(), reachable] {
    std::lock_guard lock(impl->watchMutex_);
    for (const auto& [id, onChange] : impl->reachabilityWatches_) {
      onChange(reachable);
    }
  });
}

void EmbeddedBackend::refuseCommits(std::string code) {
  std::lock_guard lock(impl_->mutex_);
  impl_->refusal_ = std::move(code);
}

void EmbeddedBackend::acceptCommits() {
  std::lock_guard lock(impl_->mutex_);
  impl_->refusal_.reset();
}

void EmbeddedBackend::holdSignIns() {
  std::lock_guard lock(impl_->mutex_);
  impl_->signInsHeld_ = true;
}

std::size_t EmbeddedBackend::heldSignIns() const {
  std::lock_guard lock(impl_->mutex_);
  return impl_->heldSignIns_.size();
}

void EmbeddedBackend::answerHeldSignIns(std::optional<std::string> code) {
  std::vector<std::function<void(std::optional<std::string>)>> held;
  {
    std::lock_guard lock(impl_->mutex_);
    impl_->signInsHeld_ = false;
    // The held answers are swapped out under the lock and run outside it; clearing signInsHeld_ in
    // the same step means every sign-in from here on is answered at once.
    held.swap(impl_->heldSignIns_);
  }
  for (auto& answer : held) {
    answer(code);
  }
}

void EmbeddedBackend::setUserDisabled(const std::string& email, bool disabled) {
  // Posted like a request, so the change takes effect after calls already queued and before later
  // ones.
  impl_->worker_.post([impl = impl_.get(), email, disabled] {
    try {
      impl->accounts_.setDisabled(email, disabled);
    } catch (const CloudError&) {
      // An address that cannot belong to any account disables nothing.
    }
  });
}

std::vector<CommitRecord> EmbeddedBackend::commits() const {
  std::lock_guard lock(impl_->mutex_);
  std::vector<CommitRecord> records;
  records.reserve(impl_->commits_.size());
  for (const auto& entry : impl_->commits_) {
    // Each entry is expanded here under mutex_, so the records returned are separate strings that
    // later commits do not change.
    records.push_back(Impl::recordOf(entry));
  }
  return records;
}

}  // namespace jw::cloud::backend
