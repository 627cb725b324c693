#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/state/computed_provider.h"
#include "platform/state/settable_provider.h"
#include "platform/toolkit/widgets/widgets.h"
#include "tests/support/screen_tester.h"

namespace jw::ui {
namespace {

using ::testing::ElementsAre;
using state::ComputedProvider;
using state::SettableProvider;
using testing::ScreenTester;

const SettableProvider<bool> showCount(true);
const SettableProvider<int> count(0);
const ComputedProvider<bool> countIsEven([](state::Ref& ref) { return ref.watch(count) % 2 == 0; });

std::vector<std::string> buildLog;
std::vector<int> heard;

// Shows the count while showCount holds, the evenness always; listens to the count.
struct CountView {
  std::string label{};
  Control build(BuildContext& context) const {
    buildLog.push_back(label);
    listen(context, count, [](const int& value) {
      heard.push_back(value);
      buildLog.push_back("heard");
    });
    // A stream rather than concatenation, on which g++ 12 warns falsely.
    std::ostringstream text;
    text << (watch(context, countIsEven) ? "even" : "odd");
    if (watch(context, showCount)) {
      text << ' ' << watch(context, count);
    }
    return Text{.text = text.str()};
  }
};

class ProvidersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    buildLog.clear();
    heard.clear();
  }
  void show(Control screen) {
    tester.show(stateRoot(scope, std::move(screen)));
    buildLog.clear();
  }
  state::RootScope scope;
  ScreenTester tester;
};

TEST_F(ProvidersTest, AWatchedChangeRebuildsOncePerFrameAndAnEqualValueRebuildsNothing) {
  show(Column{.children = {CountView{.label = "a"}, Text{.text = "static"}}});
  EXPECT_THAT(tester.texts(), ElementsAre("even 0", "static"));

  scope.set(count, 1);
  scope.set(count, 3);
  tester.pump();
  EXPECT_THAT(tester.texts(), ElementsAre("odd 3", "static"));
  // Each set is heard; the view is built once for both.
  EXPECT_THAT(buildLog, ElementsAre("heard", "heard", "a"));
  EXPECT_THAT(heard, ElementsAre(1, 3));

  buildLog.clear();
  scope.set(count, 3);
  tester.pump();
  EXPECT_TRUE(buildLog.empty());
}

TEST_F(ProvidersTest, OnlyWhatTheLatestBuildWatchedRebuilds) {
  show(CountView{.label = "a"});
  scope.set(showCount, false);
  tester.pump();
  EXPECT_THAT(tester.texts(), ElementsAre("even"));

  // The count is no longer watched: a change that keeps its evenness builds nothing, though the
  // listen made by the first build still hears it.
  buildLog.clear();
  scope.set(count, 2);
  tester.pump();
  EXPECT_THAT(buildLog, ElementsAre("heard"));
  scope.set(count, 5);
  tester.pump();
  EXPECT_THAT(tester.texts(), ElementsAre("odd"));
}

TEST_F(ProvidersTest, APlaceLeavingTheTreeStopsWatchingAndListening) {
  show(CountView{.label = "a"});
  show(Text{.text = "other"});
  scope.set(count, 7);
  tester.pump();
  EXPECT_TRUE(buildLog.empty());
  EXPECT_TRUE(heard.empty());
  EXPECT_THAT(tester.texts(), ElementsAre("other"));
}

TEST_F(ProvidersTest, WatchingWithoutAStateRootNamesThePlace) {
  try {
    tester.show(Center{.child = CountView{.label = "a"}});
    ADD_FAILURE() << "a watch without a scope was let through";
  } catch (const ControlError& error) {
    EXPECT_THAT(error.what(), ::testing::HasSubstr("No state scope is provided above"));
    EXPECT_THAT(error.what(), ::testing::HasSubstr("> CountView"));
  }
}

}  // namespace
}  // namespace jw::ui
