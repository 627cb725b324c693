// The app's screens on a 1280 x 720 window of the headless engine, over the in-process cloud
// stack with a signed-in user, each frame rasterised by the engine:
//   SearchKeystroke    the notes tab over 10,000 notes: one character typed into the search box
//                      (then taken back), up to the next frame drawn (filter, sort, rebuild,
//                      layout, paint).
//   NotesWheelStep     that list scrolled by one wheel step.
//   BoardFirstFrame    the pipeline board with 500 notes on it: its first frame.
//   BodyKeystroke      the editor over a note of 5,000 characters: one character typed into the
//                      body, up to the next frame drawn.
//   ChecklistFirstFrame  the editor over a checklist of 300 entries: its first frame.
//   ChecklistDragFrame   an entry of that checklist dragged by its handle: one frame per move.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/os/preferences_store.h"
#include "platform/state/root_scope.h"
#include "platform/toolkit/material/theme/app_frame.h"
#include "platform/toolkit/widgets/editing/text_field.h"
#include "platform/toolkit/widgets/focus/keys.h"
#include "platform/toolkit/widgets/navigation/window_frame.h"
#include "platform/toolkit/widgets/providers/state_root.h"
#include "platform/toolkit/widgets/widgets.h"
#include "providers/notes_provider.h"
#include "screens/editor_screen.h"
#include "screens/home_screen.h"
#include "tests/support/cloud_harness.h"
#include "tests/support/screen_tester.h"
#include "widgets/pipeline_board.h"

namespace jotwell {
namespace {

using Clock = std::chrono::steady_clock;
using jw::ui::testing::Finder;
using jw::ui::testing::ScreenTester;

constexpr const char* kWords[] = {"meeting", "project", "Plan",  "review", "budget", "Call",
                                  "notes",   "draft",   "ideas", "Weekly", "garden", "travel",
                                  "report",  "design",  "list",  "update", "Team",   "client",
                                  "email",   "book",    "bread", "milk",   "coffee", "music"};

std::string words(std::mt19937& random, std::size_t characters) {
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kWords) - 1);
  std::string text;
  while (text.size() < characters) {
    text += text.empty() ? "" : " ";
    text += kWords[pick(random)];
  }
  return text;
}

// A preferences folder of the run's own, so that the settings the screens read are the defaults.
struct PreferencesFolder {
  PreferencesFolder() {
    char pattern[] = "/tmp/jw-screens-bench-XXXXXX";
    path = mkdtemp(pattern);
    setenv("XDG_CONFIG_HOME", path.c_str(), 1);
    jw::os::PreferencesStore::resetInstance();
  }
  ~PreferencesFolder() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

// One signed-in user with `count` notes ("Zeppelin" in every thousandth body; those on the board
// spread over its five stages), a
// scope whose notes are loaded, and a window that shows pages the way the app does.
struct World {
  explicit World(int count, bool onBoard) : cloud(screen.engine().runLoop()) {
    cloud.createUser();
    std::mt19937 random(7);
    const auto service = scope->read(notesServiceProvider);
    std::vector<jw::async::Future<void>> writes;
    for (int i = 0; i < count; ++i) {
      Note::Fields fields{
          .id = "note-" + std::to_string(i),
          .title = words(random, 24),
          .body = words(random, 300) + (i % 1000 == 0 ? " Zeppelin" : ""),
          .tags = {"work"},
          .pinned = i % 8 == 0,
          .createdAt = DateTime::fromMicrosecondsSinceEpoch(1'700'000'000'000'000 + i * 1000)};
      if (onBoard) {
        fields.pipelineAddedAt = fields.createdAt;
        fields.pipelineStage = PipelineStage::values()[static_cast<std::size_t>(i) % 5];
      }
      writes.push_back(service->upsertNote(Note(std::move(fields))));
    }
    for (auto& write : writes) {
      cloud.wait(write);
    }
    cloud.runUntil([&] {
      const auto notes = scope->read(notesStreamProvider);
      return notes.hasData() && (*notes.valueOrNull())->size() == static_cast<std::size_t>(count);
    });
  }
  ~World() {
    screen.show(jw::ui::SizedBox{});
    scope.reset();
  }

  void show(jw::ui::Control page) {
    using namespace jw::ui;
    screen.show(stateRoot(
        *scope, AppFrame{.title = "Jotwell",
                         .lightTheme = Theme::fromSeed(Color{0xFF009688}, Brightness::light),
                         .darkTheme = Theme::fromSeed(Color{0xFF009688}, Brightness::dark),
                         .themeMode = ThemeMode::light,
                         .home = WindowFrame{.home = std::move(page)}}));
  }
  void key(std::uint32_t key, std::uint32_t modifiers = 0) {
    screen.engine().sendKey(JW_KEY_EVENT_DOWN, key, modifiers);
    screen.engine().sendKey(JW_KEY_EVENT_UP, key, modifiers);
  }

  PreferencesFolder preferences;
  ScreenTester screen{{.width = 1280, .height = 720}};
  jw::cloud::testing::CloudHarness cloud;
  std::unique_ptr<jw::state::RootScope> scope = std::make_unique<jw::state::RootScope>();
};

// The world a benchmark runs in, made once and kept while the benchmarks that follow use it too:
// the harness holds one window and one cloud stack at a time.
enum class Setting { notes, board, editor };
World& worldFor(Setting setting) {
  static World* world = nullptr;  // left to the process's end: the toolkit goes first
  static Setting made{};
  if (world == nullptr || made != setting) {
    delete world;
    made = setting;
    world = setting == Setting::notes   ? new World(10'000, false)
            : setting == Setting::board ? new World(500, true)
                                        : new World(1, false);
  }
  return *world;
}

// The home screen afresh, on its notes tab, the search box empty.
void showNotesTab(World& w) {
  w.show(jw::ui::SizedBox{});
  w.scope->set(searchQueryProvider, std::string());
  w.screen.settle();
  w.show(HomeScreen{});
  w.screen.settle();
  w.screen.tap(Finder::text("Notes"));
  w.screen.settle();
}

void BM_SearchKeystroke(benchmark::State& state) {
  World& w = worldFor(Setting::notes);
  showNotesTab(w);
  w.key(jw::ui::keys::letter('f'), JW_MODIFIER_CONTROL);  // the search box takes the focus
  w.screen.settle();
  w.screen.engine().sendCharacters("zeppeli");
  w.screen.settle();
  for (auto _ : state) {
    const auto start = Clock::now();
    w.screen.engine().sendCharacters("n");
    w.screen.pump();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    state.PauseTiming();
    w.key(jw::ui::keys::backspace);
    w.screen.pump();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SearchKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_NotesWheelStep(benchmark::State& state) {
  World& w = worldFor(Setting::notes);
  showNotesTab(w);
  const jw::ui::Offset list{640, 400};
  int step = 0;
  for (auto _ : state) {
    // Down through the first notes and back up, so that each step scrolls.
    const double by = (step++ / 50) % 2 == 0 ? 100 : -100;
    w.screen.pointer(JW_POINTER_SCROLL, list, 0, {0, by});
    w.screen.pump();
  }
}
BENCHMARK(BM_NotesWheelStep)->Unit(benchmark::kMillisecond);

void BM_BoardFirstFrame(benchmark::State& state) {
  World& w = worldFor(Setting::board);
  for (auto _ : state) {
    state.PauseTiming();
    w.show(jw::ui::SizedBox{});
    w.screen.settle();
    state.ResumeTiming();
    w.show(PipelineBoard{});
    w.screen.pump();
  }
}
BENCHMARK(BM_BoardFirstFrame)->Unit(benchmark::kMillisecond);

// The element `finder` matches at `index`, in tree order.
Finder only(World& w, const Finder& finder, std::size_t index) {
  const jw::ui::Element* match = w.screen.findAll(finder).at(index);
  return {finder.description, [match](const jw::ui::Element& e) { return &e == match; }};
}

std::string fiveThousandCharacters() {
  const std::string line = "The quick brown fox jumps over the lazy dog while the notes pile up";
  std::string text;
  while (text.size() + line.size() + 1 <= 5000) {
    text += line + "\n";
  }
  text.resize(5000, 'x');
  return text;
}

void BM_BodyKeystroke(benchmark::State& state) {
  World& w = worldFor(Setting::editor);
  w.show(
      EditorScreen{.note = Note(Note::Fields{
                       .id = "long", .title = "A long note", .body = fiveThousandCharacters()})});
  w.screen.settle();
  // Into the body's first line: the field is taller than the window.
  const jw::ui::Rect body = w.screen.rectOf(only(w, Finder::type<jw::ui::TextField>(), 1));
  w.screen.tapAt({body.left + 40, body.top + 8});
  w.screen.settle();
  for (auto _ : state) {
    const auto start = Clock::now();
    w.screen.engine().sendCharacters("a");
    w.screen.pump();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    state.PauseTiming();
    w.key(jw::ui::keys::backspace);
    w.screen.pump();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BodyKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond);

Note checklistOf300() {
  std::mt19937 random(3);
  Note::Fields fields{.id = "list", .title = "Packing list", .type = NoteType::checklist};
  for (int i = 0; i < 300; ++i) {
    fields.items.push_back(
        ChecklistItem{.id = std::to_string(i), .text = words(random, 30), .done = i % 3 == 0});
  }
  return Note(std::move(fields));
}

void BM_ChecklistFirstFrame(benchmark::State& state) {
  World& w = worldFor(Setting::editor);
  const Note list = checklistOf300();
  for (auto _ : state) {
    state.PauseTiming();
    w.show(jw::ui::SizedBox{});
    w.screen.settle();
    state.ResumeTiming();
    w.show(EditorScreen{.note = list, .type = NoteType::checklist});
    w.screen.pump();
  }
}
BENCHMARK(BM_ChecklistFirstFrame)->Unit(benchmark::kMillisecond);

void BM_ChecklistDragFrame(benchmark::State& state) {
  World& w = worldFor(Setting::editor);
  w.show(EditorScreen{.note = checklistOf300(), .type = NoteType::checklist});
  w.screen.settle();
  const jw::ui::Offset handle =
      w.screen.centreOf(only(w, Finder::icon(jw::ui::icons::drag_indicator), 0));
  w.screen.pointer(JW_POINTER_DOWN, handle, 1);
  w.screen.pump();
  int move = 0;
  for (auto _ : state) {
    // Up and down over a few rows, so that the gap moves on most frames.
    const double dy = 6.0 * ((move++ / 20) % 2 == 0 ? move % 20 : 20 - move % 20);
    w.screen.pointer(JW_POINTER_MOVE, {handle.x, handle.y + dy}, 1);
    w.screen.pump();
  }
  w.screen.pointer(JW_POINTER_UP, handle, 0);
  w.screen.settle();
}
BENCHMARK(BM_ChecklistDragFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace jotwell

BENCHMARK_MAIN();
