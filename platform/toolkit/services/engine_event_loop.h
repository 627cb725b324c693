#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "platform/async/event_loop.h"
#include "platform/engine/abi/jw_engine_abi.h"

namespace jw::ui {

// The application's event loop as the engine runs it: tasks and timers go through the engine's
// function table, time is the engine's clock. Made on the loop's thread when the application
// starts, bound to that thread until destroyed; tasks and timers still pending then never run.
// post() may be called from any thread.
class EngineEventLoop final : public async::EventLoop {
 public:
  explicit EngineEventLoop(const JwEngineApi& api);
  ~EngineEventLoop() override;

  void post(async::Task task) override;
  async::TimerId startTimer(async::Duration delay, async::Task task) override;
  void cancelTimer(async::TimerId id) override;
  async::TimePoint now() const override;

 private:
  struct Timer {
    std::uint64_t engineTimer;
    async::Task task;
  };
  static void runTask(void* id);
  static void runTimer(void* id);

  const JwEngineApi& api_;
  std::mutex tasksMutex_;
  std::unordered_map<std::uintptr_t, async::Task> tasks_;
  std::unordered_map<std::uintptr_t, Timer> timers_;
};

}  // namespace jw::ui
