#pragma once

#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "platform/async/event_loop.h"
#include "platform/engine/win32/jw_plugin_registrar.h"

namespace jw::engine::win32 {

// The event loop of a plugin that lives in another module than the engine: its tasks and timers
// are this module's own, run on the window thread when the engine's loop wakes it through the
// registrar. Bound to the window thread while it lives, so that this module's code finds it as
// the current loop. Made and destroyed on the window thread, no later than the plugin's end
// callback; post() may be called from any thread until then.
class PluginLoop final : public async::EventLoop {
 public:
  explicit PluginLoop(JwPluginRegistrar& registrar);
  ~PluginLoop() override;

  void post(async::Task task) override;
  async::TimerId startTimer(async::Duration delay, async::Task task) override;
  void cancelTimer(async::TimerId id) override;
  async::TimePoint now() const override;

 private:
  static void runTasks(void* self);
  static void runDueTimers(void* self);

  JwPluginRegistrar& registrar_;
  std::mutex mutex_;
  std::deque<async::Task> tasks_;
  bool wakePosted_ = false;
  bool closing_ = false;
  struct Timer {
    async::TimePoint due;
    std::uint64_t engineTimer;
    async::Task task;
  };
  std::map<async::TimerId, Timer> timers_;
  async::TimerId nextTimerId_ = 1;
};

}  // namespace jw::engine::win32
