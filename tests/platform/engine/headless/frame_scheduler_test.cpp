/*
 * Tests the frame scheduler on a virtual-clock loop with a 10 ms interval. By default frames land
 * on the tick grid counted from the scheduler's start, and repeated requests before a frame merge
 * into one. A request made during a frame gets the following tick, and destroying the scheduler
 * drops its pending frame. The soonest pacing instead draws at once, unless the previous frame was
 * less than an interval ago.
 */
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
  // Records each frame's time as an offset from start, so expected values read as plain durations.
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
  // Moving to 39 ms passes the ticks at 10, 20 and 30 ms, yet only one frame comes, and no frame
  // stays scheduled after it.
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
                             // Requests from inside the callback stop after the third frame, so
                             // the 100 ms advance shows exactly three ticks.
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

TEST_F(FrameSchedulerTest, SoonestPacingBeginsAtOnceAfterAPauseAndKeepsAnIntervalBetweenFrames) {
  FrameScheduler soonest{loop, interval,
                         [&](async::TimePoint time) {
                           frames.push_back(time - start);
                           if (frames.size() == 3 || frames.size() == 4) {
                             soonest.request();  // asked for during a frame
                           }
                         },
                         FramePacing::soonest};
  struct Request {
    async::Duration at;  // when the request is made, from the start
    async::Duration frame;
  };
  for (const Request& step : {Request{milliseconds(25), milliseconds(25)},     // the first: at once
                              Request{milliseconds(30), milliseconds(35)},     // too soon: waits
                              Request{milliseconds(80), milliseconds(80)}}) {  // after a pause
    // Moves the clock from its current offset to step.at, so the request is made exactly then.
    loop.advance(step.at - (loop.now() - start));
    soonest.request();
    // A zero advance runs what is due now, so a frame drawn at once happens before the clock moves
    // on.
    loop.advance(milliseconds(0));
    // For example, a request at 30 ms after a frame at 25 ms waits one interval, so its frame
    // comes at 35 ms.
    loop.advance(step.frame - (loop.now() - start));
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back(), step.frame) << "requested at " << step.at.count();
  }
  loop.advance(milliseconds(100));
  // The frame at 80 ms asked for the next, and that one for another.
  EXPECT_EQ(frames,
            (std::vector<async::Duration>{milliseconds(25), milliseconds(35), milliseconds(80),
                                          milliseconds(90), milliseconds(100)}));
}

}  // namespace
}  // namespace jw::engine
