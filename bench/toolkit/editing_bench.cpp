// A multi-line text field holding 5,000 characters (61 lines, all in view) on a 1280 x 720
// window of the headless engine, each frame rasterised by it:
//   TypeCharacter   one character typed (then taken back), up to the next frame drawn.
//   CaretLineDown   the caret moved one line down (and back up), up to the next frame drawn.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/toolkit/widgets/editing/text_field.h"
#include "platform/toolkit/widgets/navigation/window_frame.h"
#include "platform/toolkit/widgets/widgets.h"
#include "tests/support/screen_tester.h"

namespace {

using namespace jw::ui;
using jw::ui::testing::Finder;
using jw::ui::testing::ScreenTester;

std::string fiveThousandCharacters() {
  const std::string line =
      "The quick brown fox jumps over the lazy dog while the notes pile up on the desk";
  std::string text;
  while (text.size() + line.size() + 1 <= 5000) {
    text += line + "\n";
  }
  text.resize(5000, 'x');
  return text;
}

// The field, focused, with the caret in the middle of the text.
struct Field {
  Field() : screen({.width = 1280, .height = 720}), text(fiveThousandCharacters()) {
    screen.show(WindowFrame{
        .home = Align{.alignment = Alignment::topLeft(),
                      .child = SizedBox{.key = "field",
                                        .width = 1000,
                                        .child = TextField{.controller = &text,
                                                           .focusNode = &focus,
                                                           .multiline = true,
                                                           .style = {.fontSize = 10}}}}});
    screen.settle();
    screen.tap(Finder::key("field"));
    text.setSelection(TextSelection::caret(2500));
    screen.settle();
  }
  void key(std::uint32_t key) {
    screen.engine().sendKey(JW_KEY_EVENT_DOWN, key);
    screen.engine().sendKey(JW_KEY_EVENT_UP, key);
    screen.pump();
  }

  ScreenTester screen;
  TextController text;
  FocusNode focus;
};

void BM_TypeCharacter(benchmark::State& state) {
  Field field;
  for (auto _ : state) {
    field.screen.engine().sendCharacters("a");
    field.screen.pump();
    state.PauseTiming();
    field.key(JW_KEY_BACKSPACE);
    state.ResumeTiming();
  }
  state.counters["lines"] =
      static_cast<double>(std::count(field.text.text().begin(), field.text.text().end(), '\n') + 1);
}
BENCHMARK(BM_TypeCharacter)->Unit(benchmark::kMillisecond);

void BM_CaretLineDown(benchmark::State& state) {
  Field field;
  for (auto _ : state) {
    field.key(JW_KEY_ARROW_DOWN);
    state.PauseTiming();
    field.key(JW_KEY_ARROW_UP);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CaretLineDown)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
