/*
 * Wraps a waitable timer watched by a thread of its own. The constructor makes the timer and a
 * manual-reset stop event, then starts the thread. setIn and cancel rearm or disarm the timer from
 * the caller's thread. The destructor signals the stop event and joins the thread before closing
 * both handles.
 */
#include "platform/engine/win32/wake_timer.h"

#include <chrono>
#include <stdexcept>
#include <utility>

namespace jw::engine::win32 {
namespace {

// CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, which older headers do not name.
constexpr DWORD kHighResolution = 0x00000002;

HANDLE createTimer() {
  // Systems before Windows 10 1803 know no high-resolution timer and refuse the flag.
  HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, kHighResolution, TIMER_ALL_ACCESS);
  if (timer == nullptr) {
    timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
  }
  return timer;
}

}  // namespace

WakeTimer::WakeTimer(std::function<void()> wake)
    : wake_(std::move(wake)),
      timer_(createTimer()),
      stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  // Either handle failing closes the other and throws before any thread starts.
  if (timer_ == nullptr || stop_ == nullptr) {
    if (timer_ != nullptr) {
      CloseHandle(timer_);
    }
    if (stop_ != nullptr) {
      CloseHandle(stop_);
    }
    throw std::runtime_error("the engine's wake timer could not be created");
  }
  thread_ = std::thread([this] { watch(); });
}

WakeTimer::~WakeTimer() {
  SetEvent(stop_);
  thread_.join();
  CloseHandle(timer_);
  CloseHandle(stop_);
}

void WakeTimer::setIn(async::Duration delay) {
  // Negative: relative to now, in units of 100 ns.
  const auto ticks =
      std::chrono::duration_cast<std::chrono::duration<long long, std::ratio<1, 10'000'000>>>(delay)
          .count();
  LARGE_INTEGER due{};
  // At least one tick keeps the value negative, which the system reads as relative; a delay of
  // zero or less fires after 100 ns.
  due.QuadPart = -std::max<long long>(ticks, 1);
  SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE);
}

void WakeTimer::cancel() {
  CancelWaitableTimer(timer_);
}

void WakeTimer::watch() {
  const HANDLE handles[] = {stop_, timer_};
  // The stop event (index 0) or a failed wait ends the thread; each firing of the timer (index 1)
  // calls wake once.
  while (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
    wake_();
  }
}

}  // namespace jw::engine::win32
