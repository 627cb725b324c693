/*
 * Checks how a ValueNotifier treats listener changes made during a notification: the second
 * listener, removed by the first, is not called in that same round, while the listener the first
 * adds is called only from the next change on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolkit/foundation/value_notifier.h"

namespace jw::ui {
namespace {

TEST(ChangeNotifierTest, ListenersChangedDuringANotificationTakeEffectForTheNext) {
  ValueNotifier<int> value(0);
  std::vector<std::string> heard;
  ListenerId second = 0;
  ListenerId late = 0;
  value.addListener([&] {
    heard.push_back("first " + std::to_string(value.value()));
    value.removeListener(second);
    // The guard adds late only once; later rounds just remove second again.
    if (late == 0) {
      late = value.addListener([&] { heard.push_back("late"); });
    }
  });
  second = value.addListener([&] { heard.push_back("second"); });

  value.setValue(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"first 1"}));
  value.setValue(1);  // not a change
  value.setValue(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "first 2", "late"}));
  EXPECT_TRUE(value.hasListeners());
}

}  // namespace
}  // namespace jw::ui
