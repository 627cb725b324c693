#pragma once

#include "platform/engine/win32/windows_api.h"

#include <functional>
#include <thread>

#include "platform/async/event_loop.h"

namespace jw::engine::win32 {

// Calls `wake`, on a thread of its own, once the time it was set for has come. The system timer
// behind WM_TIMER fires only at the system clock's tick, 15.6 ms by default, which would hold
// frames meant for 60 a second to about half as many; a high-resolution waitable timer keeps to
// the millisecond without raising the clock rate of the whole system. The thread sleeps while
// nothing is set, so an idle loop still costs no processor time.
class WakeTimer {
 public:
  explicit WakeTimer(std::function<void()> wake);
  WakeTimer(const WakeTimer&) = delete;
  WakeTimer& operator=(const WakeTimer&) = delete;
  ~WakeTimer();

  // Replaces what was set before.
  void setIn(async::Duration delay);
  void cancel();

 private:
  void watch();

  std::function<void()> wake_;
  HANDLE timer_ = nullptr;
  HANDLE stop_ = nullptr;
  std::thread thread_;
};

}  // namespace jw::engine::win32
