#pragma once

#include <cstdint>
#include <functional>

namespace jw::ui {

using ListenerId = std::uint64_t;

// Something that tells its listeners when it changed. Everything runs on the event loop.
class Listenable {
 public:
  virtual ~Listenable() = default;
  // `listener` runs after each change until it is removed.
  virtual ListenerId addListener(std::function<void()> listener) = 0;
  // Removing an unknown or removed listener does nothing.
  virtual void removeListener(ListenerId id) = 0;
};

}  // namespace jw::ui
