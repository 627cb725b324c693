#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/async/event_loop.h"
#include "platform/async/stream.h"
#include "platform/cloud/backend/backend.h"
#include "platform/cloud/backend/serial_worker.h"
#include "platform/cloud/sdk/sync_engine.h"
#include "platform/cloud/sdk/types.h"

namespace jw::cloud::sdk {

// What Auth and Database share. Its fields marked "loop" are touched only on the event loop,
// `engine_` only on the worker.
class SdkCore : public std::enable_shared_from_this<SdkCore> {
 public:
  SdkCore(std::shared_ptr<backend::Backend> backend, std::filesystem::path cacheFolder);
  ~SdkCore();

  // Stops the worker and drops the engine; nothing reaches the loop afterwards.
  void shutdown();

  // Runs `task` on the event loop, unless the SDK has gone by then. Thread-safe.
  void toLoop(std::function<void()> task) { gate_->toLoop(std::move(task)); }
  // Runs `task` on the worker with the engine (nullptr when the store could not be opened).
  // Thread-safe; dropped once the SDK shuts down.
  void onWorker(std::function<void(SyncEngine*)> task) { gate_->toWorker(std::move(task)); }

  // The way back in for other threads. It owns nothing of the SDK, so a callback holding it
  // never keeps the SDK alive (nor ends its life on a foreign thread).
  class Gate {
   public:
    void toLoop(std::function<void()> task);
    void toWorker(std::function<void(SyncEngine*)> task);

   private:
    friend class SdkCore;
    std::mutex mutex_;
    SdkCore* core_ = nullptr;
  };
  std::shared_ptr<Gate> gate() const { return gate_; }
  // Opens the store on first use, with the settings of that moment.
  void ensureStarted();
  // Opens an existing store file ahead of its first use, with the settings of this moment, so
  // that a sign-in's wait covers it. Opening reads no document; the store is used only if the
  // settings still name it at the first use.
  void prepareStore();

  void signedIn(const backend::Session& session);
  void signedOut();

  // The uid that document operations run as; throws CloudError("permission-denied") unless
  // `path` lies inside it.
  std::string requireUser(std::string_view path) const;

  async::EventLoop& loop;  // loop
  const std::shared_ptr<backend::Backend> backend;
  const std::filesystem::path cacheFolder;
  Settings settings;                                                                  // loop
  bool started = false;                                                               // loop
  std::optional<User> user;                                                           // loop
  std::string token;                                                                  // loop
  std::map<std::uint64_t, async::StreamController<std::optional<User>>> authStreams;  // loop
  std::uint64_t nextId = 1;                                                           // loop
  std::optional<backend::CloudError> openError;                                       // worker

 private:
  // The cache file of the current settings; empty when persistence is off.
  std::filesystem::path storeFile() const;
  SyncEngine::Links links() const;

  std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
  std::unique_ptr<SyncEngine> engine_;
  struct PreparedStore {
    std::filesystem::path file;
    LocalStore store;
  };
  std::optional<PreparedStore> prepared_;  // worker
  backend::SubscriptionId reachabilityWatch_ = 0;
  std::atomic<bool> stopped_{false};
  backend::SerialWorker worker_;
};

}  // namespace jw::cloud::sdk
