#include <gtest/gtest.h>

#include <vector>

#include "platform/async/run_loop.h"
#include "platform/engine/headless/frame_scheduler.h"

namespace jw::engine {
namespace {

using std::chrono::milliseconds;

constexpr async::Duration interval = milliseconds(10);

class FrameSchedulerTest : public ::testing::Test {
 protected:
  // Frame times relative to the scheduler's start.
  std::vector<async::Duration> frames;
  async::RunLoop loop{async::RunLoop::ClockKind::virtualTime};
  const async::TimePoint start = loop.now();
  FrameScheduler scheduler{loop, interval,
                           [this](async::TimePoint time) { frames.push_back(time - start); }};
};

TEST_F(FrameSchedulerTest, RequestsBeforeAFrameGiveOneFrameAtTheNextTick) {
  EXPECT_FALSE(scheduler.nextFrameTime().has_value());
  scheduler.request();
  scheduler.request();
  EXPECT_EQ(scheduler.nextFrameTime(), start + interval);
  loop.advance(milliseconds(9));
  EXPECT_TRUE(frames.empty());
  loop.advance(milliseconds(30));
  EXPECT_EQ(frames, (std::vector<async::Duration>{interval}));
  EXPECT_FALSE(scheduler.nextFrameTime().has_value());
}

TEST_F(FrameSchedulerTest, FramesStayOnTheTickGrid) {
  loop.advance(milliseconds(25));
  scheduler.request();
  loop.advance(milliseconds(100));
  // Requested at 25 ms: the tick at 30 ms, not 35 ms.
  EXPECT_EQ(frames, (std::vector<async::Duration>{milliseconds(30)}));
}

TEST_F(FrameSchedulerTest, ARequestDuringAFrameGetsTheFollowingTick) {
  FrameScheduler chained{loop, interval, [&](async::TimePoint time) {
                           frames.push_back(time - start);
                           if (frames.size() < 3) {
                             chained.request();
                           }
                         }};
  chained.request();
  loop.advance(milliseconds(100));
  EXPECT_EQ(frames,
            (std::vector<async::Duration>{milliseconds(10), milliseconds(20), milliseconds(30)}));
}

TEST_F(FrameSchedulerTest, AScheduledFrameEndsWithTheScheduler) {
  {
    FrameScheduler shortLived{loop, interval, [&](async::TimePoint) { frames.push_back({}); }};
    shortLived.request();
  }
  loop.advance(milliseconds(100));
  EXPECT_TRUE(frames.empty());
}

}  // namespace
}  // namespace jw::engine
