/*
 * Checks that ReminderService::init completes at once without error on repeated calls and queues
 * no work on a virtual-time loop.
 */
#include "services/reminder_service.h"

#include <gtest/gtest.h>

#include "platform/async/run_loop.h"

namespace jotwell {
namespace {

TEST(ReminderServiceTest, EveryCallCompletesAtOnce) {
  jw::async::RunLoop loop(jw::async::RunLoop::ClockKind::virtualTime);
  for (int call = 0; call < 2; ++call) {
    const auto done = ReminderService::init();
    EXPECT_TRUE(done.isDone());
    EXPECT_FALSE(done.hasError());
  }
  EXPECT_EQ(loop.runUntilIdle(), 0u);  // nothing was scheduled
}

}  // namespace
}  // namespace jotwell
