/*
 * Checks that a close request asks every WindowCloseGuard once, through its beforeClose future.
 * The window closes only if every guard answers true, and no request is left pending either way.
 * Each guard's answer comes from a coroutine that waits a given delay before returning. When the
 * window stays open, waiting past the engine's close timeout still does not close it, and a new
 * request asks every guard again.
 */
#include "platform/toolkit/widgets/navigation/window_close_guard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/async/timeout.h"
#include "platform/engine/abi/jw_engine_abi.h"
#include "platform/toolkit/widgets/navigation/window_frame.h"
#include "platform/toolkit/widgets/widgets.h"
#include "tests/support/screen_tester.h"

namespace jw::ui {
namespace {

using std::chrono::milliseconds;
using testing::ScreenTester;

// What one guard answers, and how long it takes.
struct Answer {
  bool mayClose;
  milliseconds after;
};

// Suspends for the given delay on the async timer, then completes with the guard's answer.
async::Future<bool> answerAfter(Answer answer) {
  co_await async::delay(answer.after);
  co_return answer.mayClose;
}

TEST(WindowCloseGuard, TheWindowClosesOnceEveryGuardLetsItAndStaysOpenWhenOneDoesNot) {
  struct Case {
    const char* name;
    std::vector<Answer> guards;
    bool closes;
  };
  const Case cases[] = {
      {"no guard", {}, true},
      {"one that lets it close", {{true, milliseconds(0)}}, true},
      {"two that let it, one later", {{true, milliseconds(0)}, {true, milliseconds(400)}}, true},
      {"one of two keeps it open", {{true, milliseconds(0)}, {false, milliseconds(400)}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenTester screen;
    int asked = 0;
    std::vector<Control> guards;
    for (const Answer& answer : c.guards) {
      guards.push_back(WindowCloseGuard{.beforeClose =
                                            [&asked, answer] {
                                              ++asked;
                                              return answerAfter(answer);
                                            },
                                        .child = SizedBox{.width = 10, .height = 10}});
    }
    screen.show(WindowFrame{.home = Column{.children = std::move(guards)}});
    screen.engine().requestClose();
    // Runs the queued work so that every guard's beforeClose is called before the count is
    // checked.
    screen.runPending();
    EXPECT_EQ(asked, static_cast<int>(c.guards.size()));
    // The slowest answer decides, well within the engine's own limit.
    screen.pump(std::chrono::duration_cast<std::chrono::microseconds>(milliseconds(400)));
    screen.runPending();
    EXPECT_EQ(screen.engine().windowClosed(), c.closes);
    EXPECT_FALSE(screen.engine().closeRequestPending());
    if (!c.closes) {
      // Twice the engine's close timeout shows that a refused close is never completed later by
      // the timeout.
      screen.pump(std::chrono::microseconds(2 * JW_CLOSE_TIMEOUT_US));
      EXPECT_FALSE(screen.engine().windowClosed());
      screen.engine().requestClose();
      screen.runPending();
      // A second request calls every guard again: two guards give 4 calls in total.
      EXPECT_EQ(asked, 2 * static_cast<int>(c.guards.size())) << "asked again";
      screen.pump(std::chrono::duration_cast<std::chrono::microseconds>(milliseconds(400)));
      screen.runPending();
      EXPECT_FALSE(screen.engine().windowClosed());
    }
  }
}

}  // namespace
}  // namespace jw::ui
