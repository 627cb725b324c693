/*
 * Implements the Auth and Database calls over the shared SdkCore. Each call checks its arguments
 * and the signed-in user on the event loop, opens the store if this is the first use, then posts a
 * task to the worker. That task hands the work to the SyncEngine, or, when the engine is null
 * because the store could not be opened, sends the recorded open error back to the loop. Results
 * come back as futures or stream events on the loop. Stream cancellations reach the core through
 * weak pointers, so a cancel after the SDK is gone does nothing.
 */
#include "platform/cloud/sdk/sdk.h"

#include "platform/async/errors.h"
#include "platform/cloud/backend/document_rules.h"
#include "platform/cloud/backend/paths.h"
#include "platform/cloud/backend/secure_random.h"
#include "platform/cloud/sdk/sdk_core.h"

namespace jw::cloud::sdk {
namespace {

using backend::CloudError;

// The auth client reports an unreachable backend with its own code.
CloudError asAuthError(const CloudError& error) {
  if (error.code() == "unavailable") {
    return CloudError("network-request-failed",
                      "A network error occurred: the backend cannot be reached.");
  }
  return error;
}

// A batch of one write; a braced list would copy the document.
std::vector<Write> single(Write write) {
  std::vector<Write> writes;
  writes.push_back(std::move(write));
  return writes;
}

template <typename T>
async::Future<T> failure(const CloudError& error) {
  return async::failedFuture<T>(std::make_exception_ptr(error));
}

}  // namespace

// ---- Auth

std::optional<User> Auth::currentUser() const {
  return core_->user;
}

async::Stream<std::optional<User>> Auth::authStateChanges() {
  async::StreamController<std::optional<User>> controller;
  // Each stream gets its own id, so cancelling one removes only its own controller.
  const auto id = core_->nextId++;
  std::weak_ptr<SdkCore> weak = core_;
  controller.setOnCancel([weak, id] {
    if (auto core = weak.lock()) {
      core->authStreams.erase(id);
    }
  });
  // The current user is added before the controller is registered, so the first event is the state
  // at the moment of subscribing.
  controller.add(core_->user);
  core_->authStreams.emplace(id, controller);
  return controller.stream();
}

namespace {

async::Future<User> startSession(const std::shared_ptr<SdkCore>& core, bool create,
                                 std::string email, std::string password) {
  async::Completer<User> done;
  std::weak_ptr<SdkCore> weak = core;
  // The backend may reply on any thread; the gate brings the reply to the loop, and the weak
  // pointer drops it if the core has been destroyed by then.
  auto reply = [gate = core->gate(), weak, done](backend::Outcome<backend::Session> outcome) {
    gate->toLoop([weak, done, outcome = std::move(outcome)]() mutable {
      auto core = weak.lock();
      if (!core) {
        return;
      }
      if (!outcome.ok()) {
        done.completeError(asAuthError(outcome.error()));
        return;
      }
      // signedIn sets the user and notifies the auth streams before the future completes, so
      // `*core->user` is set here.
      core->signedIn(outcome.value());
      done.complete(*core->user);
    });
  };
  // Starts opening an existing cache file on the worker now, so the open overlaps the backend
  // round trip.
  core->prepareStore();
  if (create) {
    core->backend->createUser(std::move(email), std::move(password), std::move(reply));
  } else {
    core->backend->signIn(std::move(email), std::move(password), std::move(reply));
  }
  return done.future();
}

}  // namespace

async::Future<User> Auth::signIn(std::string email, std::string password) {
  return startSession(core_, false, std::move(email), std::move(password));
}

async::Future<User> Auth::createUser(std::string email, std::string password) {
  return startSession(core_, true, std::move(email), std::move(password));
}

async::Future<void> Auth::signOut() {
  // The future completes at once; signedOut passes the token to the backend without waiting for an
  // answer.
  core_->signedOut();
  return async::readyFuture();
}

// ---- Database

void Database::setSettings(Settings settings) {
  // `started` is set by the first operation that calls ensureStarted, and the engine has already
  // been given the settings of that moment.
  if (core_->started) {
    throw async::StateError(
        "The database settings can no longer be changed: the database is in use");
  }
  if (settings.cacheSizeBytes != kCacheSizeUnlimited &&
      settings.cacheSizeBytes < kMinCacheSizeBytes) {
    throw CloudError("invalid-argument",
                     "The cache size must be at least 1 MiB, or unlimited (-1)");
  }
  core_->settings = settings;
}

Settings Database::settings() const {
  return core_->settings;
}

std::string Database::newId() {
  return backend::secureRandomId(20);
}

async::Future<void> Database::set(std::string path, Map data) {
  return commit(single(Write{Write::Kind::set, std::move(path), std::move(data)}));
}

async::Future<void> Database::update(std::string path, Map data) {
  return commit(single(Write{Write::Kind::update, std::move(path), std::move(data)}));
}

async::Future<void> Database::remove(std::string path) {
  return commit(single(Write{Write::Kind::remove, std::move(path), {}}));
}

namespace {

// Commits `writes`; `stored`, when given, is told whether they reached the local cache.
async::Future<void> submit(const std::shared_ptr<SdkCore>& core, std::vector<Write> writes,
                           std::optional<async::Completer<bool>> stored) {
  const auto tellStored = [&stored](bool value) {
    if (stored) {
      stored->complete(value);
    }
  };
  std::string uid;
  try {
    // Every write is validated and checked against the user before anything is queued, so a batch
    // with one bad path stores nothing and fails with that write's error.
    for (const auto& write : writes) {
      backend::validateWrite(write);
      uid = core->requireUser(write.path);
    }
  } catch (const CloudError& error) {
    tellStored(false);
    return failure<void>(error);
  }
  // The empty check comes after the loop, so an empty batch succeeds even with nobody signed in.
  if (writes.empty()) {
    tellStored(true);
    return async::readyFuture();
  }
  core->ensureStarted();
  async::Completer<void> done;
  core->onWorker([core = core.get(), uid = std::move(uid), writes = std::move(writes), done,
                  stored = std::move(stored)](SyncEngine* engine) mutable {
    // A null engine means the store failed to open; the open task was posted earlier to the same
    // worker, so `openError` is already set when this runs.
    if (engine == nullptr) {
      core->toLoop([done, stored, error = *core->openError]() mutable {
        if (stored) {
          stored->complete(false);
        }
        done.completeError(error);
      });
      return;
    }
    engine->write(std::move(uid), std::move(writes), std::move(done), std::move(stored));
  });
  return done.future();
}

}  // namespace

async::Future<void> Database::commit(std::vector<Write> writes) {
  return submit(core_, std::move(writes), std::nullopt);
}

StagedWrite Database::commitStaged(std::vector<Write> writes) {
  async::Completer<bool> stored;
  // Passing `stored` makes a copy of the completer, so the engine completes the very future
  // returned in StagedWrite.
  auto acknowledged = submit(core_, std::move(writes), stored);
  return StagedWrite{stored.future(), std::move(acknowledged)};
}

async::Future<QuerySnapshot> Database::get(Query query, Source source) {
  try {
    backend::validateCollectionPath(query.collectionPath);
    core_->requireUser(query.collectionPath);
  } catch (const CloudError& error) {
    return failure<QuerySnapshot>(error);
  }
  core_->ensureStarted();
  async::Completer<QuerySnapshot> done;
  core_->onWorker(
      [core = core_.get(), query = std::move(query), source, done](SyncEngine* engine) mutable {
        if (engine == nullptr) {
          core->toLoop([done, error = *core->openError]() mutable { done.completeError(error); });
          return;
        }
        engine->get(std::move(query), source, std::move(done));
      });
  return done.future();
}

async::Stream<QuerySnapshot> Database::listen(Query query, ListenOptions options) {
  async::StreamController<QuerySnapshot> controller;
  std::string uid;
  try {
    backend::validateCollectionPath(query.collectionPath);
    uid = core_->requireUser(query.collectionPath);
  } catch (const CloudError& error) {
    // Argument errors become a single error event on a stream that is already closed.
    controller.addError(std::make_exception_ptr(error));
    controller.close();
    return controller.stream();
  }
  core_->ensureStarted();
  // The id is taken on the loop, and the cancel's unlisten is posted to the same worker as the
  // listen task, so it names the listener that task registers.
  const auto id = core_->nextId++;
  std::weak_ptr<SdkCore> weak = core_;
  controller.setOnCancel([weak, id] {
    if (auto core = weak.lock()) {
      core->onWorker([id](SyncEngine* engine) {
        if (engine != nullptr) {
          engine->unlisten(id);
        }
      });
    }
  });
  core_->onWorker([core = core_.get(), id, uid = std::move(uid), query = std::move(query), options,
                   controller](SyncEngine* engine) mutable {
    if (engine == nullptr) {
      core->toLoop([controller, error = *core->openError]() mutable {
        controller.addError(std::make_exception_ptr(error));
        controller.close();
      });
      return;
    }
    engine->listen(id, std::move(uid), std::move(query), options, std::move(controller));
  });
  return controller.stream();
}

async::Future<std::size_t> Database::count(std::size_t (SyncEngine::*counter)() const) {
  async::Completer<std::size_t> counted;
  core_->onWorker([core = core_.get(), counted, counter](SyncEngine* engine) mutable {
    // With no engine the count is 0; running after the tasks queued earlier is what makes the
    // count include every call made before.
    const std::size_t count = engine != nullptr ? (engine->*counter)() : 0;
    core->toLoop([counted, count]() mutable { counted.complete(count); });
  });
  return counted.future();
}

async::Future<std::size_t> Database::activeListenerCount() {
  return count(&SyncEngine::listenerCount);
}

async::Future<std::size_t> Database::unacknowledgedWriteCount() {
  return count(&SyncEngine::unacknowledgedWriteCount);
}

// ---- Sdk

Sdk::Sdk(std::shared_ptr<backend::Backend> backend, std::filesystem::path cacheFolder)
    : core_(std::make_shared<SdkCore>(std::move(backend), std::move(cacheFolder))),
      auth_(core_),
      database_(core_) {}

Sdk::~Sdk() {
  // The Auth and Database members still hold the core after this, but shutdown clears the gate, so
  // any later toLoop or onWorker does nothing.
  core_->shutdown();
}

}  // namespace jw::cloud::sdk
