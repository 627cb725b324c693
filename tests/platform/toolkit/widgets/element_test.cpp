/*
 * Tests how elements keep, move and release control states across shows and frames: keyed and
 * positional matching, release order, deferred rebuilds, inherited values, async work after
 * removal and moves by global key. The Probe, Counter, Tally and Waiter controls create states
 * that log into lifeLog, which the fixture clears before each test, so expectations can compare
 * the exact order of setUp, build, update and release. ScreenTester shows a control tree, pumps
 * frames and finds rendered text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/toolkit/widgets/widgets.h"
#include "tests/support/screen_tester.h"

namespace jw::ui {
namespace {

using ::testing::ElementsAre;
using testing::Finder;
using testing::ScreenTester;

// Shared by all test controls and cleared in SetUp; entries are appended in the order the
// framework calls the states.
std::vector<std::string> lifeLog;

// A stateful control that logs its state's life and shows its label with its state's serial.
struct Probe {
  Key key{};
  std::string label{};
  Control child{};

  std::unique_ptr<StateBase> createState() const;
};

class ProbeState final : public State<Probe> {
 public:
  // The shown text carries the state's serial, so it tells whether a state was kept or replaced.
  Control build(BuildContext&) override {
    lifeLog.push_back("build " + control().label);
    return Column{.children = {Text{.text = control().label + "#" + std::to_string(serial_)},
                               control().child}};
  }
  int serial() const { return serial_; }

 protected:
  void setUp() override { lifeLog.push_back("setUp " + control().label); }
  void update(const Probe& old) override {
    lifeLog.push_back("update " + old.label + " to " + control().label);
  }
  void release() override { lifeLog.push_back("release " + control().label); }

 private:
  static inline int next_ = 0;
  // Each state takes the next number from a counter shared by all ProbeStates, so serials are
  // unique within a run and never reused.
  int serial_ = ++next_;
};

std::unique_ptr<StateBase> Probe::createState() const {
  return std::make_unique<ProbeState>();
}

class ElementTest : public ::testing::Test {
 protected:
  void SetUp() override { lifeLog.clear(); }
  std::vector<std::string> labels() {
    std::vector<std::string> shown = tester.texts();
    return shown;
  }
  ScreenTester tester;
};

TEST_F(ElementTest, KeysMoveStateWithTheirRowsAndPositionsKeepItOtherwise) {
  tester.show(
      Column{.children = {Probe{.key = "a", .label = "A"}, Probe{.key = "b", .label = "B"}}});
  // Texts look like "A#n", n being the state's serial.
  const std::vector<std::string> first = tester.texts();
  ASSERT_EQ(first.size(), 2u);

  // Reordered by key: each state goes with its row.
  tester.show(
      Column{.children = {Probe{.key = "b", .label = "B"}, Probe{.key = "a", .label = "A"}}});
  // Equal texts in reverse order mean the same states, serials included, followed their keys.
  EXPECT_THAT(tester.texts(), ElementsAre(first[1], first[0]));

  // Without keys, states stay where they are and are handed the other description.
  tester.show(Column{.children = {Probe{.label = "A"}, Probe{.label = "B"}}});
  const std::vector<std::string> unkeyed = tester.texts();
  lifeLog.clear();
  tester.show(Column{.children = {Probe{.label = "B"}, Probe{.label = "A"}}});
  // Without keys the first place keeps its state, so the serial part matches while the label is
  // now B.
  EXPECT_EQ(tester.texts()[0].substr(1), unkeyed[0].substr(1));
  EXPECT_EQ(tester.texts()[0][0], 'B');
  // Each place gets update with its old label, then build, in order.
  EXPECT_THAT(lifeLog, ElementsAre("update A to B", "build B", "update B to A", "build A"));

  // A different type in the same place is a new element: the old state is released.
  lifeLog.clear();
  tester.show(Column{.children = {Text{.text = "A"}, Probe{.label = "A"}}});
  // Place 1 still holds a Probe and is updated; the Probe at place 0 is replaced by a Text, and
  // its state is released only after the sibling's update and build.
  EXPECT_THAT(lifeLog, ElementsAre("update A to A", "build A", "release B"));
}

TEST_F(ElementTest, ARemovedSubtreeReleasesChildrenFirstAndSiblingsInOrder) {
  tester.show(Probe{.label = "P",
                    .child = Column{.children = {Probe{.label = "C1", .child = Probe{.label = "G"}},
                                                 Probe{.label = "C2"}}}});
  // Set-up runs top-down: each state is set up and built before its children, and siblings in
  // order.
  EXPECT_THAT(lifeLog, ElementsAre("setUp P", "build P", "setUp C1", "build C1", "setUp G",
                                   "build G", "setUp C2", "build C2"));
  lifeLog.clear();
  tester.show(Text{.text = "gone"});
  // Release runs children first: G before C1, C1 before C2, and the parent P last.
  EXPECT_THAT(lifeLog, ElementsAre("release G", "release C1", "release C2", "release P"));
}

// Rebuilds on request: its build count shows how often it was built.
struct Counter {
  std::string label{};
  Control child{};
  std::unique_ptr<StateBase> createState() const;
};

class CounterState final : public State<Counter> {
 public:
  // Every live CounterState in construction order; the destructor removes it, so a test can reach
  // states by position.
  static inline std::vector<CounterState*> all;
  CounterState() { all.push_back(this); }
  ~CounterState() override { std::erase(all, this); }
  Control build(BuildContext&) override {
    lifeLog.push_back(control().label);
    // A Counter without a child builds a SizedBox.
    return control().child.isEmpty() ? Control(SizedBox{}) : control().child;
  }
};

std::unique_ptr<StateBase> Counter::createState() const {
  return std::make_unique<CounterState>();
}

TEST_F(ElementTest, WhatChangedIsRebuiltOncePerFrameShallowestFirst) {
  tester.show(Counter{.label = "outer", .child = Counter{.label = "inner"}});
  // The outer state is set up before the inner one, so all[0] is the outer.
  ASSERT_EQ(CounterState::all.size(), 2u);
  CounterState* outer = CounterState::all[0];
  CounterState* inner = CounterState::all[1];
  lifeLog.clear();

  inner->rebuild();
  inner->rebuild();
  outer->rebuild();
  EXPECT_TRUE(lifeLog.empty()) << "builds wait for the frame";
  tester.pump();
  // Duplicate requests merge, the outer state is built first, and inner builds once even though
  // both its own request and its parent's build reach it.
  EXPECT_THAT(lifeLog, ElementsAre("outer", "inner"));

  // Nothing asked: the next frame builds nothing, and none is drawn.
  lifeLog.clear();
  // pump reports false when the frame has nothing to build or draw.
  EXPECT_FALSE(tester.pump());
  EXPECT_TRUE(lifeLog.empty());
}

// Reads an inherited int in its build.
struct Reader {
  std::string label{};
  Control build(BuildContext& context) const {
    lifeLog.push_back(label + " reads " + std::to_string(context.inherited<int>()));
    return SizedBox{};
  }
};

struct Bystander {
  Control build(BuildContext&) const {
    lifeLog.push_back("bystander");
    return SizedBox{};
  }
};

// Provides a changing int over content made once.
struct Provider {
  std::unique_ptr<StateBase> createState() const;
};

class ProviderState final : public State<Provider> {
 public:
  static inline ProviderState* last = nullptr;
  void setUp() override {
    last = this;
    // content_ is made once here and handed out unchanged by every build, so a rebuild reaches
    // only the places that read the inherited value.
    content_ = Column{.children = {Reader{.label = "reader"}, Bystander{}}};
  }
  Control build(BuildContext&) override {
    return Inherited<int>{.value = value, .child = content_};
  }
  int value = 1;

 private:
  Control content_;
};

std::unique_ptr<StateBase> Provider::createState() const {
  return std::make_unique<ProviderState>();
}

TEST_F(ElementTest, InheritedDataRebuildsOnlyThePlacesThatReadIt) {
  tester.show(Provider{});
  EXPECT_THAT(lifeLog, ElementsAre("reader reads 1", "bystander"));
  lifeLog.clear();
  ProviderState::last->value = 2;
  ProviderState::last->rebuild();
  tester.pump();
  // The bystander is not built again; only the reader, which read the int, is.
  EXPECT_THAT(lifeLog, ElementsAre("reader reads 2"));

  // The same value again: nobody rebuilds.
  lifeLog.clear();
  // The value is still 2, so the rebuild changes nothing the reader depends on.
  ProviderState::last->rebuild();
  tester.pump();
  EXPECT_TRUE(lifeLog.empty());
}

TEST_F(ElementTest, AMissingInheritedValueNamesThePlaceThatAskedForIt) {
  try {
    tester.show(Column{.children = {Reader{.label = "lost"}}});
    FAIL() << "no error";
  } catch (const ControlError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("No int is provided above"));
    // The error names the inherited type and the path from the root to the control that asked.
    EXPECT_THAT(e.what(), ::testing::HasSubstr("Column > Reader"));
  }
}

// Waits on a completer, then writes into its state only when still in place.
struct Waiter {
  async::Completer<void>* gate = nullptr;
  std::unique_ptr<StateBase> createState() const;
};

class WaiterState final : public State<Waiter> {
 public:
  static inline std::vector<std::string> outcome;
  // The future is kept in waiting_ for the state's life, started when the state is set up.
  void setUp() override { waiting_ = wait(); }
  Control build(BuildContext&) override { return Text{.text = text_}; }

 private:
  async::Future<void> wait() {
    // The in-place token is taken before the wait, so it can be checked after resuming.
    const InPlace inPlace = this->inPlace();
    // The gate is read before suspending; the gone branch below touches only the local token and
    // the static log.
    co_await control().gate->future();
    if (!inPlace) {
      outcome.push_back("gone");
      co_return;
    }
    outcome.push_back("still here");
    text_ = "done";
    rebuild();
  }
  std::string text_ = "waiting";
  async::Future<void> waiting_ = async::readyFuture();
};

std::unique_ptr<StateBase> Waiter::createState() const {
  return std::make_unique<WaiterState>();
}

TEST_F(ElementTest, WorkResumingAfterAWaitSeesWhetherItsStateIsStillInPlace) {
  WaiterState::outcome.clear();
  async::Completer<void> first;
  tester.show(Waiter{.gate = &first});
  first.complete();
  tester.pump();
  // Once the gate completes and a frame runs, the rebuild shows the new text.
  EXPECT_TRUE(tester.exists(Finder::text("done")));

  async::Completer<void> second;
  tester.show(Column{.children = {Waiter{.gate = &second}}});
  // The second waiter is removed before its gate completes, so it resumes out of place.
  tester.show(Text{.text = "elsewhere"});
  second.complete();
  tester.pump();
  EXPECT_THAT(WaiterState::outcome, ElementsAre("still here", "gone"));
}

// Counts taps on itself and logs its set-up and release.
struct Tally {
  Key key{};
  std::unique_ptr<StateBase> createState() const;
};

class TallyState final : public State<Tally> {
 public:
  Control build(BuildContext&) override {
    // Each tap raises the count and asks for a rebuild, so the next frame shows the new number.
    return GestureDetector{.onTap =
                               [this] {
                                 ++count_;
                                 rebuild();
                               },
                           .child = Text{.text = "count " + std::to_string(count_)}};
  }

 protected:
  void setUp() override { lifeLog.push_back("setUp tally"); }
  void release() override { lifeLog.push_back("release tally"); }

 private:
  int count_ = 0;
};

std::unique_ptr<StateBase> Tally::createState() const {
  return std::make_unique<TallyState>();
}

TEST_F(ElementTest, AGlobalKeyMovesItsControlToAnotherParentWithItsState) {
  const Key key = Key::global();
  // The second place is deeper and lower on the screen than the first.
  const auto screen = [&](bool first) {
    // The same globally keyed Tally goes either in the 50-high box at the top or under Padding and
    // Center below it.
    const Control tally = Tally{.key = key};
    return Column{.children = {
                      SizedBox{.height = 50, .child = first ? tally : Control()},
                      Padding{.padding = EdgeInsets::all(8),
                              .child = Center{.child = first ? Control() : tally}},
                  }};
  };
  tester.show(screen(true));
  tester.tap(Finder::text("count 0"));
  tester.tap(Finder::text("count 1"));

  // Down the tree (the old place is built first), then back up (the new place is built first).
  tester.show(screen(false));
  // Count 2 after the move shows the state went along with its key.
  EXPECT_GT(tester.rectOf(Finder::text("count 2")).top, 50);
  tester.tap(Finder::text("count 2"));
  tester.show(screen(true));
  EXPECT_LT(tester.rectOf(Finder::text("count 3")).top, 50);
  // Across both moves the state was set up once and never released.
  EXPECT_THAT(lifeLog, ElementsAre("setUp tally"));

  // Shown nowhere: released when the frame ends.
  tester.show(screen(true).children[1]);
  EXPECT_FALSE(tester.exists(Finder::textContaining("count")));
  EXPECT_THAT(lifeLog, ElementsAre("setUp tally", "release tally"));
}

TEST_F(ElementTest, AControlMovedByAGlobalKeyReadsTheInheritedValuesOfItsNewPlace) {
  const Key key = Key::global();
  const auto screen = [&](bool first) {
    const Control moved = Probe{.key = key, .label = "moved", .child = Reader{.label = "inside"}};
    return Column{.children = {
                      Inherited<int>{.value = 1, .child = first ? moved : Control()},
                      Inherited<int>{.value = 2,
                                     .child = Padding{.padding = EdgeInsets::all(8),
                                                      .child = first ? Control() : moved}},
                  }};
  };
  tester.show(screen(true));
  // The reader inside reads 1 from the first provider.
  EXPECT_THAT(lifeLog, ElementsAre("setUp moved", "build moved", "inside reads 1"));
  lifeLog.clear();
  tester.show(screen(false));
  // After the move the reader sees 2 from its new ancestor, and the state is not set up again.
  EXPECT_THAT(lifeLog, ::testing::Contains("inside reads 2"));
  EXPECT_THAT(lifeLog, ::testing::Not(::testing::Contains("setUp moved")));
}

TEST_F(ElementTest, AGlobalKeyMovesItsControlOutOfALazyListRowAndBack) {
  const Key key = Key::global();
  const auto screen = [&](bool inList) {
    return Column{
        .children = {
            SizedBox{.height = 200,
                     .child = LazyList{.rowCount = 3,
                                       .rowBuilder =
                                           [&, inList](BuildContext&, std::size_t i) {
                                             // Row 1 holds the tally only while inList; otherwise
                                             // it shows text and the tally sits below the 200-high
                                             // list.
                                             return inList && i == 1
                                                        ? Control(Tally{.key = key})
                                                        : Control(Text{.text = "row " +
                                                                               std::to_string(i)});
                                           }}},
            inList ? Control() : Control(Tally{.key = key}),
        }};
  };
  tester.show(screen(true));
  tester.tap(Finder::text("count 0"));

  tester.show(screen(false));
  EXPECT_TRUE(tester.exists(Finder::text("row 1")));
  // Row 1 is built as text, and the tally, its count kept, is now below the list.
  EXPECT_GE(tester.rectOf(Finder::text("count 1")).top, 200);
  tester.tap(Finder::text("count 1"));

  tester.show(screen(true));
  EXPECT_LT(tester.rectOf(Finder::text("count 2")).top, 200);
  EXPECT_FALSE(tester.exists(Finder::text("row 1")));
  // Moving out of the list and back kept the one state set up once.
  EXPECT_THAT(lifeLog, ElementsAre("setUp tally"));
}

TEST_F(ElementTest, AGlobalKeyShownTwiceInOneFrameIsAnErrorNamingIt) {
  const Key key = Key::global();
  try {
    tester.show(Row{.children = {SizedBox{.width = 40, .child = Tally{.key = key}},
                                 SizedBox{.width = 40, .child = Tally{.key = key}}}});
    FAIL() << "no error";
  } catch (const ControlError& e) {
    // The error names the key by its description and gives the path of a place where it was shown.
    EXPECT_THAT(e.what(), ::testing::HasSubstr("global key " + key.describe() + " is shown twice"));
    EXPECT_THAT(e.what(), ::testing::HasSubstr("Row > SizedBox > Tally"));
  }
}

}  // namespace
}  // namespace jw::ui
