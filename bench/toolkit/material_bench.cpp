// Material pages on a 1280 x 720 window of the headless engine, each frame rasterised by it:
//   FirstFrame   the first frame of a page with an app bar, a text field and 50 list rows.
//   ThemeSwitch  that page switched between the light and the dark theme: a frame that rebuilds
//                and repaints everything that reads the theme.
//   TypeCharacter  one character typed into the page's focused text field, and its frame.
//   GalleryFirstFrame  the first frame of 40 components: the gallery's selection, field and
//                      whole-page families side by side.
//   ButtonHover  the mouse onto one icon button of that window, or off it: the frame that
//                repaints the button.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit/material/fields/edit_field.h"
#include "platform/toolkit/material/lists/list_row.h"
#include "platform/toolkit/material/scaffold/app_bar.h"
#include "platform/toolkit/material/scaffold/scaffold.h"
#include "platform/toolkit/material/theme/app_frame.h"
#include "platform/toolkit/widgets/app_binding.h"
#include "platform/toolkit/widgets/navigation/window_frame.h"
#include "platform/toolkit/widgets/widgets.h"
#include "tests/support/screen_tester.h"
#include "tools/gallery/material_pages.h"

namespace {

using namespace jw::ui;
using jw::ui::testing::ScreenTester;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

Control page(TextController& search, FocusNode& focus) {
  std::vector<Control> rows;
  rows.push_back(Padding{.padding = EdgeInsets::all(16),
                         .child = EditField{.controller = &search,
                                            .focusNode = &focus,
                                            .look = FieldLook::outlined,
                                            .label = "Search notes"}});
  for (int i = 0; i < 50; ++i) {
    rows.push_back(ListRow{.leading = Icon{.icon = icons::notes},
                           .headline = "Note number " + std::to_string(i),
                           .supporting = "Eggs, milk and bread for the weekend",
                           .onTap = [] {}});
  }
  return Scaffold{
      .appBar = AppBar{.title = "Notes"},
      .body = ScrollView{.child = Column{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                         .children = std::move(rows)}}};
}

Control framed(TextController& search, FocusNode& focus, ThemeMode mode) {
  return AppFrame{.themeMode = mode, .home = WindowFrame{.home = page(search, focus)}};
}

void BM_FirstFrame(benchmark::State& state) {
  TextController search;
  FocusNode focus;
  for (auto _ : state) {
    state.PauseTiming();
    auto tester = std::make_unique<ScreenTester>(jw::ui::testing::ScreenOptions{kWidth, kHeight});
    state.ResumeTiming();
    tester->show(framed(search, focus, ThemeMode::light));
    state.PauseTiming();
    tester.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond);

void BM_ThemeSwitch(benchmark::State& state) {
  TextController search;
  FocusNode focus;
  ScreenTester tester({.width = kWidth, .height = kHeight});
  // The same page under the other theme, as the application switches it.
  const Control home = WindowFrame{.home = page(search, focus)};
  tester.show(AppFrame{.themeMode = ThemeMode::light, .home = home});
  tester.settle();
  bool dark = false;
  for (auto _ : state) {
    dark = !dark;
    tester.show(AppFrame{.themeMode = dark ? ThemeMode::dark : ThemeMode::light, .home = home});
  }
}
BENCHMARK(BM_ThemeSwitch)->Unit(benchmark::kMillisecond);

void BM_TypeCharacter(benchmark::State& state) {
  TextController search;
  FocusNode focus;
  ScreenTester tester({.width = kWidth, .height = kHeight});
  tester.show(framed(search, focus, ThemeMode::light));
  focus.requestFocus();
  tester.settle();
  for (auto _ : state) {
    // Kept short, so that every character costs the same.
    if (search.text().size() > 20) {
      state.PauseTiming();
      search.setText("");
      tester.settle();
      state.ResumeTiming();
    }
    tester.engine().sendCharacters("a");
    tester.pump();
  }
  if (search.text().empty()) {
    state.SkipWithError("the field took no text");
  }
}
BENCHMARK(BM_TypeCharacter)->Unit(benchmark::kMicrosecond);

const std::vector<std::string> kGalleryPages = {"selection", "fields", "page"};

void BM_GalleryFirstFrame(benchmark::State& state) {
  jw::gallery::MaterialGallery gallery;
  for (auto _ : state) {
    state.PauseTiming();
    auto tester = std::make_unique<ScreenTester>(jw::ui::testing::ScreenOptions{kWidth, kHeight});
    const Control page = gallery.together(kGalleryPages);
    state.ResumeTiming();
    tester->show(page);
    state.PauseTiming();
    tester.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GalleryFirstFrame)->Unit(benchmark::kMillisecond);

void BM_ButtonHover(benchmark::State& state) {
  jw::gallery::MaterialGallery gallery;
  ScreenTester tester({.width = kWidth, .height = kHeight});
  tester.show(gallery.together(kGalleryPages));
  tester.settle();
  const Offset on = tester.centreOf(jw::ui::testing::Finder::icon(icons::settings_outlined));
  const Offset off{on.x, on.y + 200};  // below the app bar, where nothing answers the mouse
  const long before = AppBinding::instance().framesSubmitted();
  bool onButton = false;
  for (auto _ : state) {
    onButton = !onButton;
    tester.moveMouseTo(onButton ? on : off);
  }
  if (AppBinding::instance().framesSubmitted() - before < static_cast<long>(state.iterations())) {
    state.SkipWithError("a hover change drew no frame");
  }
}
BENCHMARK(BM_ButtonHover)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
