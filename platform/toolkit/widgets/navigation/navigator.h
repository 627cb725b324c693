#pragma once

#include <any>
#include <memory>
#include <optional>
#include <utility>

#include "platform/async/future.h"
#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/navigation/route.h"
#include "platform/toolkit/widgets/state.h"

namespace jw::ui {

// A stack of pages over a home page. The home page is never popped; a new `home` replaces it in
// place, without navigating (pages pushed over it stay). Escape is a back request to the top
// page; so is maybePop(), for the system's. Each page is a focus group of its own.
struct Navigator {
  Key key{};
  Control home{};

  std::unique_ptr<StateBase> createState() const;
};

// What screens do with the navigator above them. Event loop thread; valid while the navigator
// is shown.
class NavigatorController {
 public:
  // The navigator above `context`; throws ControlError when there is none.
  static NavigatorController& of(BuildContext& context);

  // Pushes a page; the future gives the value it is popped with, or none (no value, or one that
  // is not a T). The page shows from the next frame.
  template <class T = std::monostate>
  async::Future<std::optional<T>> push(Route route) {
    async::Completer<std::optional<T>> done;
    pushEntry(std::move(route), [done](std::any result) mutable {
      const T* value = std::any_cast<T>(&result);
      done.complete(value != nullptr ? std::optional<T>(*value) : std::optional<T>());
    });
    return done.future();
  }
  // Takes the top page off with `result`; the home page stays. Pop guards on the page are told
  // that the pop happened.
  virtual void pop(std::any result = {}) = 0;
  // A back request: asks the top page's pop guards first. When one refuses, all of them are told
  // of the refused attempt; otherwise the page is popped without a value. False when only the
  // home page is left.
  virtual bool maybePop() = 0;
  // How many pages are above the home page.
  virtual std::size_t depth() const = 0;

 protected:
  ~NavigatorController() = default;
  virtual void pushEntry(Route route, std::function<void(std::any)> finish) = 0;
};

}  // namespace jw::ui
