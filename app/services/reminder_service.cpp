/*
 * The first init call sets a file-local flag; every call completes at once without waiting.
 */
#include "services/reminder_service.h"

namespace jotwell {
namespace {
bool initialized = false;
}  // namespace

jw::async::Future<void> ReminderService::init() {
  if (!initialized) {
    initialized = true;
  }
  co_return;
}

}  // namespace jotwell
