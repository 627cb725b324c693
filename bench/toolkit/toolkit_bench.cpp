// The toolkit on a 1280 x 720 window of the headless engine, each frame rasterised by it:
//   RowChange    a 10,000-row lazy list where one row's text changes: rebuild, layout, paint and
//                the rasterising of the damaged area (counters: damaged share of the window).
//   WheelStep    that list scrolled by one wheel step.
//   FirstFrame   the first frame of a screen of 200 controls.
//   Idle         frames drawn per second with nothing animating (counter: frames).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/toolkit/widgets/widgets.h"
#include "tests/support/screen_tester.h"

namespace {

using namespace jw::ui;
using jw::ui::testing::ScreenTester;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

Control noteRow(std::size_t index, const std::string& title) {
  return Padding{
      .key = Key(static_cast<std::int64_t>(index)),
      .padding = EdgeInsets::symmetric(16, 6),
      .child =
          Row{.spacing = 12,
              .children = {Icon{.icon = icons::notes, .size = 20},
                           Expanded{.child = Text{.text = title, .maxLines = 1, .ellipsis = true}},
                           Text{.text = "Mar 7 3:05\u202FPM", .style = {.fontSize = 12}}}}};
}

// A list whose row 3 can be renamed.
struct NotesList {
  std::unique_ptr<StateBase> createState() const;
};

class NotesListState final : public State<NotesList> {
 public:
  static inline NotesListState* last = nullptr;
  void setUp() override { last = this; }
  Control build(BuildContext&) override {
    return LazyList{.rowCount = 10'000,
                    .rowBuilder =
                        [this](BuildContext&, std::size_t i) {
                          return noteRow(i, i == 3 ? renamed : "Note number " + std::to_string(i));
                        },
                    .controller = &controller};
  }
  std::string renamed = "Groceries for the weekend";
  ScrollController controller;
};

std::unique_ptr<StateBase> NotesList::createState() const {
  return std::make_unique<NotesListState>();
}

void BM_RowChange(benchmark::State& state) {
  ScreenTester tester({.width = kWidth, .height = kHeight});
  tester.show(NotesList{});
  tester.settle();
  int flip = 0;
  double damaged = 0;
  for (auto _ : state) {
    NotesListState::last->renamed = (++flip % 2) ? "Groceries for the weekend!" : "Groceries";
    NotesListState::last->rebuild();
    tester.pump();
    const auto& damage = AppBinding::instance().lastDamage();
    damaged += damage ? static_cast<double>(damage->width()) * damage->height() : kWidth * kHeight;
  }
  // The share of the window's pixels rasterised for each change.
  state.counters["damaged_share"] =
      damaged / static_cast<double>(state.iterations()) / (kWidth * kHeight);
}
BENCHMARK(BM_RowChange)->Unit(benchmark::kMillisecond);

void BM_WheelStep(benchmark::State& state) {
  ScreenTester tester({.width = kWidth, .height = kHeight});
  tester.show(NotesList{});
  tester.settle();
  double direction = 1;
  for (auto _ : state) {
    ScrollController& c = NotesListState::last->controller;
    if (c.offset() > 20'000) {
      direction = -1;
    } else if (c.offset() <= 0) {
      direction = 1;
    }
    tester.scrollAt({640, 360}, {0, 100 * direction});
  }
}
BENCHMARK(BM_WheelStep)->Unit(benchmark::kMillisecond);

// 40 rows of five controls each.
Control twoHundredControls() {
  std::vector<Control> rows;
  for (int i = 0; i < 40; ++i) {
    rows.push_back(
        Padding{.padding = EdgeInsets::symmetric(8, 2),
                .child = Row{.children = {Icon{.icon = icons::label_outline, .size = 14},
                                          Text{.text = "Control row " + std::to_string(i)}}}});
  }
  return Column{.children = std::move(rows)};
}

void BM_FirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto tester = std::make_unique<ScreenTester>(jw::ui::testing::ScreenOptions{kWidth, kHeight});
    state.ResumeTiming();
    tester->show(twoHundredControls());
    state.PauseTiming();
    tester.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond);

void BM_Idle(benchmark::State& state) {
  ScreenTester tester({.width = kWidth, .height = kHeight});
  tester.show(NotesList{});
  tester.settle();
  const int before = tester.engine().framesDrawn();
  long seconds = 0;
  for (auto _ : state) {
    tester.pump(std::chrono::seconds(1));
    ++seconds;
  }
  state.counters["frames_per_second"] =
      static_cast<double>(tester.engine().framesDrawn() - before) / static_cast<double>(seconds);
}
BENCHMARK(BM_Idle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
