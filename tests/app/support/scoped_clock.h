#pragma once

#include <cstdint>
#include <memory>

#include "models/clock.h"

namespace jotwell::testing {

// 7 March 2027, in the afternoon in most zones: the screen tests' notes are written then.
inline constexpr std::int64_t kMarch7Afternoon = 1'804'431'900'000'000;

// Replaces the app's clock for one test with a settable one; the system clock returns after.
class ScopedClock {
 public:
  explicit ScopedClock(std::int64_t microseconds)
      : now_(std::make_shared<std::int64_t>(microseconds)) {
    setClock([now = now_] { return DateTime::fromMicrosecondsSinceEpoch(*now); });
  }
  ~ScopedClock() { setClock(nullptr); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

  void set(std::int64_t microseconds) { *now_ = microseconds; }
  DateTime now() const { return DateTime::fromMicrosecondsSinceEpoch(*now_); }

 private:
  std::shared_ptr<std::int64_t> now_;
};

}  // namespace jotwell::testing
