/*
 * Tests StreamProvider, whose computation returns a stream that the scope listens to, turning its
 * events into an AsyncValue: loading first, then data or error. StreamSource makes one controller
 * per call and logs listen and cancel, so tests see when the provider subscribes to a stream and
 * when it gives one up. The fixture's items watches user, so setting user rebuilds it with a fresh
 * stream. Events arrive through the virtual-time loop, so tests run runUntilIdle before reading.
 */
#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/run_loop.h"
#include "platform/state/computed_provider.h"
#include "platform/state/settable_provider.h"
#include "platform/state/stream_provider.h"

namespace jw::state {
namespace {

using Value = AsyncValue<int>;

// A source of streams, one per sign-in state, that writes down when each is listened to and
// cancelled.
class StreamSource {
 public:
  // Controllers sit in a deque so references returned by stream stay valid as more are added;
  // index n is the n-th stream made.
  async::Stream<int> make(int user) {
    auto& controller = controllers_.emplace_back();
    controller.setOnListen([this, user] { log.push_back("listen " + std::to_string(user)); });
    controller.setOnCancel([this, user] { log.push_back("cancel " + std::to_string(user)); });
    return controller.stream();
  }
  async::StreamController<int>& stream(std::size_t index) { return controllers_.at(index); }

  std::vector<std::string> log;

 private:
  std::deque<async::StreamController<int>> controllers_;
};

class StreamProviderTest : public testing::Test {
 protected:
  async::RunLoop loop{async::RunLoop::ClockKind::virtualTime};
  RootScope scope;
  StreamSource source;
  const SettableProvider<int> user{1};
  const StreamProvider<int> items{[this](Ref& ref) { return source.make(ref.watch(user)); }};
};

// Two events in one turn leave only the latest, 2. An error keeps the last data beside it, and its
// text carries the prefix StateError gives.
TEST_F(StreamProviderTest, LoadingThenTheLatestDataOrErrorKeepingTheData) {
  EXPECT_EQ(scope.read(items), Value::loading());
  source.stream(0).add(1);
  source.stream(0).add(2);
  loop.runUntilIdle();
  EXPECT_EQ(scope.read(items), Value::data(2));

  source.stream(0).addError(std::make_exception_ptr(async::StateError("Not signed in")));
  loop.runUntilIdle();
  const Value failed = scope.read(items);
  ASSERT_TRUE(failed.hasError());
  EXPECT_EQ(failed.errorText(), "Bad state: Not signed in");
  ASSERT_NE(failed.valueOrNull(), nullptr);
  EXPECT_EQ(*failed.valueOrNull(), 2);

  source.stream(0).close();  // the end changes nothing
  loop.runUntilIdle();
  EXPECT_EQ(scope.read(items), failed);
}

// Setting user cancels stream 1 before listening to stream 2; until stream 2 sends, the value is
// loading but keeps 10. Late events from the dropped stream are ignored, and the listener hears
// data 10, the reloading value, then data 20.
TEST_F(StreamProviderTest, ARebuildCancelsBeforeItSubscribesAndFollowsOnlyTheNewStream) {
  std::vector<Value> heard;
  auto subscription = scope.listen(items, [&](const Value& v) { heard.push_back(v); });
  source.stream(0).add(10);
  loop.runUntilIdle();

  scope.set(user, 2);
  EXPECT_EQ(source.log, (std::vector<std::string>{"listen 1", "cancel 1", "listen 2"}));
  const Value reloading = scope.read(items);
  EXPECT_TRUE(reloading.isLoading());
  ASSERT_NE(reloading.valueOrNull(), nullptr) << "the latest data stays while loading again";
  EXPECT_EQ(*reloading.valueOrNull(), 10);

  source.stream(0).add(11);  // the stream given up on: not followed
  source.stream(1).add(20);
  loop.runUntilIdle();
  EXPECT_EQ(scope.read(items), Value::data(20));
  EXPECT_EQ(heard, (std::vector<Value>{Value::data(10), reloading, Value::data(20)}));
}

// Only a read was made and nobody watches items, yet each set of user still cancels the old stream
// and listens to a new one.
TEST_F(StreamProviderTest, ItRebuildsWhenWhatItWatchedChangesEvenWithNobodyWatchingIt) {
  scope.read(items);
  scope.set(user, 2);
  scope.set(user, 3);
  EXPECT_EQ(source.log,
            (std::vector<std::string>{"listen 1", "cancel 1", "listen 2", "cancel 2", "listen 3"}));
}

// A throw from the computation itself gives an error value straight away, without any stream.
TEST_F(StreamProviderTest, AComputationThatThrowsGivesTheErrorState) {
  const StreamProvider<int> refusing(
      [](Ref&) -> async::Stream<int> { throw async::StateError("Not signed in"); });
  const Value value = scope.read(refusing);
  ASSERT_TRUE(value.hasError());
  EXPECT_EQ(value.errorText(), "Bad state: Not signed in");
}

// doubled computes once at listen, giving 0 for loading, then once for data 1, giving 2, and once
// for data 4, giving 8; the repeated 1 adds no computation.
TEST_F(StreamProviderTest, ComputedProvidersSeeEachEventOnce) {
  int computations = 0;
  const ComputedProvider<int> doubled([&](Ref& ref) {
    ++computations;
    const Value value = ref.watch(items);
    return value.hasData() ? 2 * *value.valueOrNull() : 0;
  });
  std::vector<int> heard;
  auto subscription = scope.listen(doubled, [&](const int& v) { heard.push_back(v); });
  source.stream(0).add(1);
  source.stream(0).add(1);  // equal data: nobody is told
  source.stream(0).add(4);
  loop.runUntilIdle();
  EXPECT_EQ(heard, (std::vector<int>{2, 8}));
  EXPECT_EQ(computations, 3);
}

}  // namespace
}  // namespace jw::state
