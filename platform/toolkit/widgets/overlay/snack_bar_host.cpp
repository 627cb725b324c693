/*
 * Keeps a queue of requested snack bars and shows only the front one, pinned across the bottom of
 * a full-size Stack above the child. show appends a bar, and starts its timer only when the queue
 * was empty. hideCurrent pops the front bar, starts the next one's timer, rebuilds, then completes
 * the popped bar's future with the reason. A timer closes its bar with timeout only if that same
 * bar is still in front, so a bar closed early cannot take a later one with it.
 */
#include "platform/toolkit/widgets/overlay/snack_bar_host.h"

#include <deque>

#include "platform/toolkit/foundation/control_error.h"
#include "platform/toolkit/widgets/basic/positioned.h"
#include "platform/toolkit/widgets/basic/stack.h"
#include "platform/toolkit/widgets/inherited.h"
#include "platform/toolkit/widgets/make_element.h"

namespace jw::ui {
namespace {

struct SnackBarLink {
  SnackBarController* host = nullptr;
  friend bool operator==(const SnackBarLink&, const SnackBarLink&) = default;
};

class SnackBarHostState final : public State<SnackBarHost>, public SnackBarController {
 public:
  Control build(BuildContext&) override {
    std::vector<Control> layers{control().child};
    if (!queue_.empty()) {
      // Keyed by the bar's id, so a new bar is never matched to the previous bar's layer.
      layers.push_back(Positioned{.key = Key(static_cast<std::int64_t>(queue_.front().id)),
                                  .left = 0,
                                  .right = 0,
                                  .bottom = 0,
                                  .child = queue_.front().request.content});
    }
    return Inherited<SnackBarLink>{.value = {this},
                                   .child = Stack{.expand = true, .children = std::move(layers)}};
  }

  async::Future<SnackBarClosed> show(SnackBarRequest request) override {
    queue_.push_back(Bar{nextId_++, std::move(request), {}});
    async::Future<SnackBarClosed> closed = queue_.back().closed.future();
    // Only a bar that lands in an empty queue starts now; any other waits until hideCurrent closes
    // the bars ahead of it.
    if (queue_.size() == 1) {
      startShowing();
    }
    return closed;
  }

  void hideCurrent(SnackBarClosed reason) override {
    if (queue_.empty()) {
      return;
    }
    // Cancels the shown bar's timer; the next bar gets its own timer from startShowing.
    async::EventLoop::current().cancelTimer(timer_);
    // The bar leaves the queue before the next one starts and before its future completes, so by
    // completion the queue has already advanced.
    Bar bar = std::move(queue_.front());
    queue_.pop_front();
    if (!queue_.empty()) {
      startShowing();
    }
    rebuild();
    bar.closed.complete(reason);
  }

  void runAction() override {
    if (queue_.empty()) {
      return;
    }
    // Copied first, because hideCurrent moves the bar, with its request, out of the queue and
    // drops it.
    const auto action = queue_.front().request.onAction;
    hideCurrent(SnackBarClosed::action);
    if (action) {
      action();
    }
  }

  std::size_t pending() const override { return queue_.size(); }

 protected:
  // Completes every waiting bar's future as dismissed, so none is left unfinished when the host
  // goes.
  void release() override {
    async::EventLoop::current().cancelTimer(timer_);
    for (Bar& bar : queue_) {
      bar.closed.complete(SnackBarClosed::dismissed);
    }
    queue_.clear();
  }

 private:
  struct Bar {
    std::uint64_t id;
    SnackBarRequest request;
    async::Completer<SnackBarClosed> closed;
  };

  void startShowing() {
    const std::uint64_t id = queue_.front().id;
    timer_ = async::EventLoop::current().startTimer(
        queue_.front().request.duration, [this, id, inPlace = inPlace()] {
          // The id check ignores a timer whose bar has already been closed another way, even if
          // another bar is now in front.
          if (inPlace && !queue_.empty() && queue_.front().id == id) {
            hideCurrent(SnackBarClosed::timeout);
          }
        });
    rebuild();
  }

  std::deque<Bar> queue_;
  // 0 until the first bar starts; cancelTimer is called with it even when no timer was ever
  // started.
  async::TimerId timer_ = 0;
  std::uint64_t nextId_ = 1;
};

}  // namespace

std::unique_ptr<StateBase> SnackBarHost::createState() const {
  return std::make_unique<SnackBarHostState>();
}

SnackBarController& SnackBarController::of(BuildContext& context) {
  const SnackBarLink* link = context.lookUp<SnackBarLink>();
  if (link == nullptr) {
    throw ControlError("No SnackBarHost is above " + context.location());
  }
  return *link->host;
}

}  // namespace jw::ui
