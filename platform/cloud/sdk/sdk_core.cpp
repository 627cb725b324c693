/*
 * Holds the state shared by Auth and Database: the serial worker that owns the SyncEngine, and a
 * Gate through which other threads reach the loop or the worker. The Gate keeps a plain pointer to
 * the core under a mutex. Shutdown clears that pointer first, so later calls from backend threads
 * are dropped, then stops the worker and frees the engine and any prepared store. Sign-in and
 * sign-out change the user on the loop, pass the new session to a started engine and feed every
 * auth stream. The store opens at first use in ensureStarted, reusing one that prepareStore opened
 * early when it is the same file.
 */
#include "platform/cloud/sdk/sdk_core.h"

#include <utility>

#include "platform/cloud/backend/paths.h"

namespace jw::cloud::sdk {

SdkCore::SdkCore(std::shared_ptr<backend::Backend> backendToUse, std::filesystem::path folder)
    : loop(async::EventLoop::current()),
      backend(std::move(backendToUse)),
      cacheFolder(std::move(folder)) {
  gate_->core_ = this;
}

SdkCore::~SdkCore() {
  shutdown();
}

void SdkCore::shutdown() {
  // The exchange lets shutdown run only once, though both the Sdk destructor and this destructor
  // call it.
  if (stopped_.exchange(true)) {
    return;
  }
  {
    // Clearing the pointer under the gate's mutex waits out any toLoop or toWorker already in
    // progress, so nothing is posted after this point.
    std::lock_guard lock(gate_->mutex_);
    gate_->core_ = nullptr;
  }
  if (reachabilityWatch_ != 0) {
    backend->unwatch(reachabilityWatch_);
  }
  worker_.stop();
  engine_.reset();
  prepared_.reset();
}

void SdkCore::Gate::toLoop(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  if (core_ == nullptr) {
    return;
  }
  core_->loop.post([weak = core_->weak_from_this(), task = std::move(task)] {
    // A task already queued on the loop is still dropped if the core has died or stopped since it
    // was posted.
    if (auto self = weak.lock(); self && !self->stopped_) {
      task();
    }
  });
}

void SdkCore::Gate::toWorker(std::function<void(SyncEngine*)> task) {
  std::lock_guard lock(mutex_);
  if (core_ == nullptr) {
    return;
  }
  // The engine is read when the task runs, not when it is posted, so tasks queued right after
  // ensureStarted see the result of its open.
  core_->worker_.post([core = core_, task = std::move(task)] { task(core->engine_.get()); });
}

std::filesystem::path SdkCore::storeFile() const {
  // An empty path makes the store keep everything in memory.
  return settings.persistenceEnabled ? cacheFolder / "cache.sqlite3" : std::filesystem::path();
}

SyncEngine::Links SdkCore::links() const {
  return SyncEngine::Links{
      [gate = gate_](std::function<void()> task) { gate->toLoop(std::move(task)); },
      [gate = gate_](std::function<void(SyncEngine&)> task) {
        gate->toWorker([task = std::move(task)](SyncEngine* engine) {
          if (engine != nullptr) {
            task(*engine);
          }
        });
      }};
}

void SdkCore::prepareStore() {
  const auto file = storeFile();
  // Nothing is prepared once started, nor for an in-memory store.
  if (started || file.empty()) {
    return;
  }
  worker_.post([this, file, links = links()] {
    std::error_code error;
    if (prepared_ || engine_ || !std::filesystem::exists(file, error)) {
      return;  // a store to be created is made at its first use, not for a sign-in
    }
    try {
      prepared_.emplace(PreparedStore{file, SyncEngine::openStore(file, links)});
    } catch (const std::exception&) {
      // Met again, and reported, at the first use.
    }
  });
}

void SdkCore::ensureStarted() {
  if (started) {
    return;
  }
  started = true;
  const std::int64_t limit =
      settings.cacheSizeBytes == kCacheSizeUnlimited ? kMaxCacheSizeBytes : settings.cacheSizeBytes;
  // Settings, user and token are captured here on the loop, since the worker must not read loop
  // fields.
  worker_.post([this, file = storeFile(), limit, links = links(),
                uid = user ? user->uid : std::string(), token = token] {
    // The prepared store is taken out in every case; if the settings now name a different file, it
    // is dropped and the engine opens its own.
    auto prepared = std::exchange(prepared_, std::nullopt);
    try {
      if (prepared && prepared->file == file) {
        engine_ = std::make_unique<SyncEngine>(backend, std::move(prepared->store), limit, links);
      } else {
        engine_ = std::make_unique<SyncEngine>(backend, file, limit, links);
      }
      engine_->setSession(uid, token);
    } catch (const backend::CloudError& error) {
      openError = error;
    } catch (const std::exception& error) {
      openError = backend::CloudError(
          "unavailable", std::string("The local cache cannot be opened: ") + error.what());
    }
  });
  // Reachability changes arrive from the backend and reach the engine through the gate.
  reachabilityWatch_ = backend->watchReachability([gate = gate_](bool reachable) {
    gate->toWorker([reachable](SyncEngine* engine) {
      if (engine != nullptr) {
        engine->onReachability(reachable);
      }
    });
  });
}

void SdkCore::signedIn(const backend::Session& session) {
  // On a switch to another account, the old user's listeners are ended before the new session is
  // set; both tasks run in that order on the worker.
  if (user && user->uid != session.account.uid) {
    onWorker([uid = user->uid](SyncEngine* engine) {
      if (engine != nullptr) {
        engine->endListenersOf(uid);
      }
    });
  }
  user = User{session.account.uid, session.account.email};
  token = session.token;
  if (started) {
    onWorker([uid = user->uid, token = token](SyncEngine* engine) {
      if (engine != nullptr) {
        engine->setSession(uid, token);
      }
    });
  }
  for (auto& [id, controller] : authStreams) {
    controller.add(user);
  }
}

void SdkCore::signedOut() {
  if (!user) {
    return;
  }
  backend->signOut(token);
  if (started) {
    onWorker([uid = user->uid](SyncEngine* engine) {
      if (engine != nullptr) {
        engine->endListenersOf(uid);
        engine->setSession({}, {});
      }
    });
  }
  user.reset();
  token.clear();
  for (auto& [id, controller] : authStreams) {
    controller.add(user);  // none by now
  }
}

std::string SdkCore::requireUser(std::string_view path) const {
  // When nobody is signed in, an empty uid is passed to the path check.
  const std::string uid = user ? user->uid : std::string();
  backend::requireInsideUser(path, uid);
  return uid;
}

}  // namespace jw::cloud::sdk
