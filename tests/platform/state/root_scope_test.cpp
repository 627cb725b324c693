/*
 * Exercises RootScope, which holds each provider's value and tracks who depends on it. Dependents
 * registered with watch are told through providersChanged, listeners from listen get each new
 * value, and ComputedProvider bodies record dependencies through Ref::watch but not through
 * Ref::read. Every test shares a virtual-time RunLoop whose uncaught-error handler collects error
 * texts, so failures thrown inside computations can be checked in uncaught. Sequences of set, read
 * and watch calls then check laziness, diamond consistency, equality cut-offs, cancellation,
 * per-scope notifiers, families and refused changes from inside computations.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/errors.h"
#include "platform/async/run_loop.h"
#include "platform/state/computed_provider.h"
#include "platform/state/family.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/settable_provider.h"

namespace jw::state {
namespace {

// A screen element stand-in: counts how often it was told to rebuild.
class CountingDependent final : public Dependent {
 public:
  // It only counts and never reads the scope, so changes is exactly how many times the scope
  // called back.
  void providersChanged() override { ++changes; }
  int changes = 0;
};

// The loop is declared before the scope, so it is built before the scope and destroyed after it.
class RootScopeTest : public testing::Test {
 protected:
  RootScopeTest() {
    // Errors that nothing catches arrive here and are kept as text, which the failing-computation
    // test compares.
    loop.setUncaughtErrorHandler(
        [this](std::exception_ptr e) { uncaught.push_back(async::errorText(e)); });
  }

  async::RunLoop loop{async::RunLoop::ClockKind::virtualTime};
  std::vector<std::string> uncaught;
  RootScope scope;
};

// useA starts true, so the first computation watches only useA and a; flipping useA recomputes
// into watching b, after which a is no longer a dependency.
TEST_F(RootScopeTest, ComputedFollowsOnlyWhatItsLatestComputationWatched) {
  const SettableProvider<bool> useA(true);
  const SettableProvider<int> a(1);
  const SettableProvider<int> b(10);
  int computations = 0;
  const ComputedProvider<int> chosen([&](Ref& ref) {
    ++computations;
    return ref.watch(useA) ? ref.watch(a) : ref.watch(b);
  });
  CountingDependent screen;
  // watch returns the current value and computes chosen for the first time: useA is true, so the
  // result comes from a, 1.
  EXPECT_EQ(scope.watch(screen, chosen), 1);

  scope.set(b, 11);  // not watched at the latest computation
  EXPECT_EQ(screen.changes, 0);
  scope.set(useA, false);
  EXPECT_EQ(screen.changes, 1);
  // 11 because b was set to 11 earlier, even though that change itself notified nobody.
  EXPECT_EQ(scope.read(chosen), 11);
  scope.set(a, 2);  // no longer watched
  EXPECT_EQ(screen.changes, 1);
  EXPECT_EQ(computations, 2);
}

// source is only read, so setting it to 5 leaves reader at its old 1 plus 0, with no recompute and
// no call to the screen.
TEST_F(RootScopeTest, ReadRecordsNothing) {
  const SettableProvider<int> source(1);
  const SettableProvider<int> other(0);
  int computations = 0;
  const ComputedProvider<int> reader([&](Ref& ref) {
    ++computations;
    return ref.read(source) + ref.watch(other);
  });
  CountingDependent screen;
  EXPECT_EQ(scope.watch(screen, reader), 1);
  EXPECT_EQ(scope.read(source), 1);
  scope.set(source, 5);
  EXPECT_EQ(screen.changes, 0);
  EXPECT_EQ(scope.read(reader), 1);
  EXPECT_EQ(computations, 1);
}

// doubled and negated both watch source, and sum watches both. Each set must recompute sum once
// with both inputs from the same source value: seen holds (2,-1), (4,-2) and (6,-3) for sources 1,
// 2 and 3.
TEST_F(RootScopeTest, ADiamondRecomputesOncePerChangeAndNeverFromAHalfUpdatedMix) {
  const SettableProvider<int> source(1);
  const ComputedProvider<int> doubled([&](Ref& ref) { return 2 * ref.watch(source); });
  const ComputedProvider<int> negated([&](Ref& ref) { return -ref.watch(source); });
  std::vector<std::pair<int, int>> seen;
  const ComputedProvider<int> sum([&](Ref& ref) {
    const int d = ref.watch(doubled);
    const int n = ref.watch(negated);
    seen.emplace_back(d, n);
    return d + n;
  });
  std::vector<int> heard;
  // The first entry of seen comes before any set, so listen computes sum at once, but it does not
  // report that starting 1; heard gets only 2 and 3.
  auto subscription = scope.listen(sum, [&](const int& value) { heard.push_back(value); });
  scope.set(source, 2);
  scope.set(source, 3);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{2, -1}, {4, -2}, {6, -3}}));
  EXPECT_EQ(heard, (std::vector<int>{2, 3}));
}

// With no watcher and no listener, the sets do not recompute lazy; the next read computes once
// from the latest value 3, giving 30.
TEST_F(RootScopeTest, NothingRecomputesUntilUsedUnlessWatched) {
  const SettableProvider<int> source(1);
  int computations = 0;
  const ComputedProvider<int> lazy([&](Ref& ref) {
    ++computations;
    return ref.watch(source) * 10;
  });
  EXPECT_EQ(scope.read(lazy), 10);
  scope.set(source, 2);
  scope.set(source, 3);
  EXPECT_EQ(computations, 1);
  EXPECT_EQ(scope.read(lazy), 30);
  EXPECT_EQ(computations, 2);
}

// Setting source to 3 recomputes isOdd to true again; that equal value stops there, so label is
// not recomputed and neither the screen nor the listener hears anything. Setting 4 flips isOdd to
// false, so label recomputes and both are told.
TEST_F(RootScopeTest, AnEqualValueNotifiesNobodyAndStopsThePropagation) {
  const SettableProvider<int> source(1);
  const ComputedProvider<bool> isOdd([&](Ref& ref) { return ref.watch(source) % 2 == 1; });
  int downstream = 0;
  const ComputedProvider<std::string> label([&](Ref& ref) {
    ++downstream;
    return std::string(ref.watch(isOdd) ? "odd" : "even");
  });
  CountingDependent screen;
  std::vector<bool> heard;
  EXPECT_EQ(scope.watch(screen, label), "odd");
  auto subscription = scope.listen(isOdd, [&](const bool& odd) { heard.push_back(odd); });

  scope.set(source, 3);
  scope.set(source, 3);
  EXPECT_EQ(screen.changes, 0);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(downstream, 1);

  scope.set(source, 4);
  EXPECT_EQ(screen.changes, 1);
  EXPECT_EQ(heard, std::vector<bool>{false});
  EXPECT_EQ(downstream, 2);
}

// The source listener runs with plusOne already refreshed, so its read gives 6 rather than the old
// 2, and the screen is told once.
TEST_F(RootScopeTest, WatchersAreToldOnlyOnceEverythingIsUpToDate) {
  const SettableProvider<int> source(1);
  const ComputedProvider<int> plusOne([&](Ref& ref) { return ref.watch(source) + 1; });
  std::vector<int> seenFromListener;
  // A listener of the source reads the computed provider: it must see the new value.
  auto subscription =
      scope.listen(source, [&](const int&) { seenFromListener.push_back(scope.read(plusOne)); });
  CountingDependent screen;
  scope.watch(screen, plusOne);
  scope.set(source, 5);
  EXPECT_EQ(seenFromListener, std::vector<int>{6});
  EXPECT_EQ(screen.changes, 1);
}

TEST_F(RootScopeTest, ListenCallsBackOnEachChangeUntilCancelled) {
  const SettableProvider<std::string> text("");
  std::vector<std::string> heard;
  auto subscription = scope.listen(text, [&](const std::string& v) { heard.push_back(v); });
  EXPECT_TRUE(heard.empty()) << "the current value is not reported";
  scope.set(text, std::string("a"));
  scope.set(text, std::string("ab"));
  subscription.cancel();
  scope.set(text, std::string("abc"));
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "ab"}));
  EXPECT_FALSE(subscription.isActive());

  {
    // A handle that goes out of scope without cancel also stops the callback, so "abcd" is not
    // heard.
    auto scoped = scope.listen(text, [&](const std::string& v) { heard.push_back(v); });
  }
  scope.set(text, std::string("abcd"));
  EXPECT_EQ(heard.size(), 2U) << "a destroyed handle ends the listening";
}

// gone is destroyed while still watching and released is taken off with release; setting source
// must reach only kept.
TEST_F(RootScopeTest, ReleasedAndDestroyedDependentsAreNotTold) {
  const SettableProvider<int> source(0);
  CountingDependent kept;
  scope.watch(kept, source);
  {
    CountingDependent gone;
    scope.watch(gone, source);
  }
  CountingDependent released;
  scope.watch(released, source);
  scope.release(released);
  scope.set(source, 1);
  EXPECT_EQ(kept.changes, 1);
  EXPECT_EQ(released.changes, 0);
}

// Here the scope dies first: its listener handle becomes inactive, cancel on it is still allowed,
// and screen can then register with the fixture's scope, reading 0.
TEST_F(RootScopeTest, ADependentAndAListenerMayOutliveTheScope) {
  const SettableProvider<int> source(0);
  CountingDependent screen;
  ListenSubscription subscription;
  {
    RootScope shortLived;
    shortLived.watch(screen, source);
    subscription = shortLived.listen(source, [](const int&) {});
  }
  EXPECT_FALSE(subscription.isActive());
  subscription.cancel();
  EXPECT_EQ(scope.watch(screen, source), 0);  // and can watch in another scope afterwards
}

// search is a SettableProvider built from a function, so its starting value is computed and may
// watch other providers. A set overrides it until user changes, which resets search to that start;
// a set made after such a change, before any read, still wins.
TEST_F(RootScopeTest, ASettableGoesBackToItsStartWhenWhatTheStartWatchedChanges) {
  const SettableProvider<int> user(1);
  const SettableProvider<std::string> search([&](Ref& ref) {
    ref.watch(user);
    return std::string();
  });
  scope.set(search, std::string("milk"));
  EXPECT_EQ(scope.read(search), "milk");
  scope.set(user, 2);
  EXPECT_EQ(scope.read(search), "");
  scope.set(user, 3);
  scope.set(search, std::string("eggs"));  // set after the reset is due: the set holds
  EXPECT_EQ(scope.read(search), "eggs");
}

// keep sets an equal state, which the test expects to tell nobody; made counts constructions, and
// lifetime is made public so the test can hold a weak handle.
struct Counter final : Notifier<int> {
  Counter() : Notifier<int>(0) { ++made; }
  void increment() { setState(state() + 1); }
  void keep() { setState(state()); }
  using Notifier<int>::lifetime;
  static inline int made = 0;
};

// made is zeroed after the provider exists, so only Counters the scope creates are counted. Both
// notifier calls and the watch share one instance; increment moves its state to 1 and tells the
// screen once, and keep adds nothing.
TEST_F(RootScopeTest, ANotifierIsMadeOnceAndItsStateIsTheProvidersValue) {
  const NotifierProvider<Counter> counter;
  Counter::made = 0;
  CountingDependent screen;
  EXPECT_EQ(scope.watch(screen, counter), 0);
  scope.notifier(counter).increment();
  scope.notifier(counter).keep();
  EXPECT_EQ(scope.read(counter), 1);
  EXPECT_EQ(screen.changes, 1);
  EXPECT_EQ(Counter::made, 1);

  // A second scope gets its own Counter starting at 0, and its lifetime handle expires when that
  // scope is destroyed.
  std::weak_ptr<void> lifetime;
  {
    RootScope other;
    lifetime = other.notifier(counter).lifetime();
    EXPECT_EQ(other.read(counter), 0) << "each scope has its own notifier";
    EXPECT_FALSE(lifetime.expired());
  }
  EXPECT_TRUE(lifetime.expired());
}

// perKey(1) returns the same member each time, so the factory runs once per key: two keys give
// made 2, and setting key 1 leaves key 2 at its start of 2 times 100.
TEST_F(RootScopeTest, AFamilyKeepsOneIndependentMemberPerKey) {
  int made = 0;
  const Family<int, SettableProvider<int>> perKey([&](const int& key) {
    ++made;
    return SettableProvider<int>(key * 100);
  });
  EXPECT_EQ(&perKey(1), &perKey(1));
  scope.set(perKey(1), 7);
  EXPECT_EQ(scope.read(perKey(1)), 7);
  EXPECT_EQ(scope.read(perKey(2)), 200);
  EXPECT_EQ(made, 2);
}

// Setting -1 recomputes for the watching screen and the throw goes to the loop's uncaught handler;
// a read then rethrows it. After setting 4 the next read computes again and succeeds.
TEST_F(RootScopeTest, AFailingComputationReachesTheLoopAndIsTriedAgainAtTheNextUse) {
  const SettableProvider<int> source(1);
  const ComputedProvider<int> picky([&](Ref& ref) {
    const int value = ref.watch(source);
    if (value < 0) {
      throw std::runtime_error("negative");
    }
    return value;
  });
  CountingDependent screen;
  scope.watch(screen, picky);
  scope.set(source, -1);
  EXPECT_EQ(uncaught, std::vector<std::string>{"negative"});
  EXPECT_THROW(scope.read(picky), std::runtime_error);
  scope.set(source, 4);
  EXPECT_EQ(scope.read(picky), 4);
}

// A set from inside a computation throws StateError and leaves source at 1; a computation that
// watches itself also throws StateError.
TEST_F(RootScopeTest, ChangingAProviderFromAComputationOrWatchingItselfIsRefused) {
  const SettableProvider<int> source(1);
  const ComputedProvider<int> meddling([&](Ref&) {
    scope.set(source, 2);
    return 0;
  });
  EXPECT_THROW(scope.read(meddling), async::StateError);
  EXPECT_EQ(scope.read(source), 1);

  // selfRef is filled only after circular is built, since its lambda needs the address of the
  // provider it belongs to.
  const ComputedProvider<int>* selfRef = nullptr;
  const ComputedProvider<int> circular([&](Ref& ref) { return ref.watch(*selfRef); });
  selfRef = &circular;
  EXPECT_THROW(scope.read(circular), async::StateError);
}

}  // namespace
}  // namespace jw::state
