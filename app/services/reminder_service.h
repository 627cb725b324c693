#pragma once

#include "platform/async/future.h"

namespace jotwell {

// The start-up hook for reminders. A reminder time is data only on this platform: nothing
// schedules, raises or cancels a notification for it.
class ReminderService {
 public:
  ReminderService() = delete;

  // Completes at once and never fails; only the first call marks the service initialised.
  static jw::async::Future<void> init();
};

}  // namespace jotwell
