/*
 * Runs the engine's tasks and timers on the window thread through a hidden message-only window.
 * Any thread queues tasks under a mutex and posts one private message, and the window procedure
 * drains the queue, then the due timers. Timers sit in a map ordered by due time and id, with a
 * second map from id to due time for cancelling. After each change the wake timer is set for the
 * earliest one, and its thread only posts the same message.
 */
#include "platform/engine/win32/window_loop.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <utility>

namespace jw::engine::win32 {
namespace {

constexpr UINT kRunTasks = WM_APP + 1;
constexpr wchar_t kClassName[] = L"JotwellEngineLoop";

HINSTANCE thisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&thisModule), &module);
  return module;
}

}  // namespace

WindowLoop::WindowLoop() : wakeTimer_([this] { wakeSoon(); }) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = thisModule();
  windowClass.lpszClassName = kClassName;
  RegisterClassW(&windowClass);  // fails harmlessly when a loop registered it before
  window_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, thisModule(),
                            nullptr);
  if (window_ == nullptr) {
    throw std::runtime_error("the engine's message window could not be created");
  }
  // The procedure finds the loop through this pointer; messages that come before it is set or
  // after the destructor clears it get the default handling.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  bindToCurrentThread();
}

WindowLoop::~WindowLoop() {
  wakeTimer_.cancel();
  std::deque<async::Task> tasks;
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    // The queued tasks are taken out under the lock and destroyed at the end of the destructor,
    // outside it; closing_ makes later posts drop their task.
    tasks.swap(tasks_);
  }
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
  std::map<TimerKey, async::Task> timers;
  timers.swap(timers_);
}

void WindowLoop::post(async::Task task) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    if (!closing_) {
      tasks_.push_back(std::move(task));
      // Only the first post since the last drain sends a message; later ones find the flag set and
      // ride on that message.
      wake = !std::exchange(wakePosted_, true);
    }
  }
  task = nullptr;  // a dropped task goes outside the lock, in case its destruction posts
  if (wake) {
    PostMessageW(window_, kRunTasks, 0, 0);
  }
}

void WindowLoop::wakeSoon() {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    wake = !std::exchange(wakePosted_, true);
  }
  if (wake) {
    PostMessageW(window_, kRunTasks, 0, 0);
  }
}

async::TimerId WindowLoop::startTimer(async::Duration delay, async::Task task) {
  const async::TimerId id = nextTimerId_++;
  // A negative delay counts as zero; equal due times run in start order, because ids only grow and
  // break the tie in TimerKey.
  const async::TimePoint due = now() + std::max(delay, async::Duration::zero());
  timers_.emplace(TimerKey{due, id}, std::move(task));
  timerDue_.emplace(id, due);
  scheduleWake();
  return id;
}

void WindowLoop::cancelTimer(async::TimerId id) {
  const auto found = timerDue_.find(id);
  if (found == timerDue_.end()) {
    return;
  }
  timers_.erase(TimerKey{found->second, id});
  timerDue_.erase(found);
  scheduleWake();
}

async::TimePoint WindowLoop::now() const {
  return async::Clock::now();
}

LRESULT CALLBACK WindowLoop::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<WindowLoop*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self != nullptr && message == kRunTasks) {
    self->runTasks();
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void WindowLoop::runTasks() {
  // Only what was queued before: tasks posted meanwhile wait for the next message, so that input
  // and painting are not starved by a task that keeps posting.
  std::deque<async::Task> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(tasks_);
    // Cleared together with the swap, so a post made while the batch runs sends a fresh message
    // for the next turn.
    wakePosted_ = false;
  }
  for (async::Task& task : batch) {
    task();
  }
  runDueTimers();
}

void WindowLoop::runDueTimers() {
  const async::TimePoint current = now();
  while (!timers_.empty() && timers_.begin()->first.due <= current) {
    const auto first = timers_.begin();
    async::Task task = std::move(first->second);
    timerDue_.erase(first->first.id);
    timers_.erase(first);
    task();
  }
  scheduleWake();
}

void WindowLoop::scheduleWake() {
  if (timers_.empty()) {
    wakeTimer_.cancel();
    return;
  }
  const async::Duration wait = timers_.begin()->first.due - now();
  if (wait <= async::Duration::zero()) {
    // Due already: on the next turn of the message loop.
    wakeTimer_.cancel();
    wakeSoon();
    return;
  }
  wakeTimer_.setIn(wait);
}

}  // namespace jw::engine::win32
