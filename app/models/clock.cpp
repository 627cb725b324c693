/*
 * Gives the models one source of the current time: an installed function when one is set,
 * otherwise the system clock converted to microseconds since the epoch.
 */
#include "models/clock.h"

#include <chrono>
#include <utility>

namespace jotwell {
namespace {
std::function<DateTime()>& installedClock() {
  static std::function<DateTime()> clock;
  return clock;
}

DateTime systemNow() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return DateTime::fromMicrosecondsSinceEpoch(
      std::chrono::duration_cast<std::chrono::microseconds>(since).count());
}
}  // namespace

DateTime now() {
  const auto& clock = installedClock();
  return clock ? clock() : systemNow();
}

void setClock(std::function<DateTime()> clock) {
  installedClock() = std::move(clock);
}

}  // namespace jotwell
