/*
 * Checks how a note card draws a note and answers input. The fixture lays one 400-wide card in the
 * top-left corner of a 1280 by 720 screen and counts calls to its open and pipeline callbacks. It
 * reads back the texts, icon glyphs and text styles drawn. march7 builds instants from local clock
 * fields, so the expected time texts match the fields given, and each showCard replaces the card
 * shown before.
 */
#include "widgets/note_card.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "platform/toolkit/material/buttons/icon_button.h"
#include "platform/toolkit/material/theme/theme.h"
#include "tests/app/support/app_screen_fixture.h"
#include "tests/app/support/scoped_clock.h"

namespace jotwell {
namespace {

using jw::ui::IconGlyph;
using jw::ui::testing::Finder;
namespace icons = jw::ui::icons;
using ::testing::ElementsAreArray;

// The instant the local clock shows as 7 March 2027 at `hour`:`minute`.
DateTime march7(int hour, int minute) {
  // Zero-filling the fields first leaves the seconds at 0. tm_year counts from 1900 and tm_mon
  // from 0, so 2 is March.
  std::tm fields{};
  fields.tm_year = 2027 - 1900;
  fields.tm_mon = 2;
  fields.tm_mday = 7;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  // -1 lets mktime decide whether summer time applies on that day, rather than the test forcing
  // it.
  fields.tm_isdst = -1;
  // mktime gives seconds since the epoch; multiplying by a million turns them into the
  // microseconds DateTime counts.
  return DateTime::fromMicrosecondsSinceEpoch(static_cast<std::int64_t>(std::mktime(&fields)) *
                                              1'000'000);
}

std::vector<ChecklistItem> entries(int count) {
  std::vector<ChecklistItem> items;
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    items.push_back({.id = std::string("i").append(n), .text = std::string("entry ").append(n)});
  }
  return items;
}

class NoteCardTest : public testing::AppScreenFixture {
 protected:
  NoteCardTest() : AppScreenFixture({.width = 1280, .height = 720}) {}
  void showCard(Note note) {
    // Align keeps the card at its own height in the top-left corner while the SizedBox fixes its
    // width at 400. The two callbacks only count calls, so tests can tell a tap that opens from
    // one that toggles.
    show(jw::ui::Align{
        .alignment = jw::ui::Alignment::topLeft(),
        .child = jw::ui::SizedBox{.width = 400,
                                  .child = NoteCard{.note = std::move(note),
                                                    .onOpen = [this] { ++opened; },
                                                    .onTogglePipeline = [this] { ++toggled; }}}});
  }
  // The icons shown, in tree order (left to right, top to bottom).
  std::vector<IconGlyph> iconsShown() const {
    std::vector<IconGlyph> shown;
    for (jw::ui::Element* e : screen.findAll(Finder::type<jw::ui::RawIcon>())) {
      shown.push_back(e->control().as<jw::ui::RawIcon>().icon);
    }
    return shown;
  }
  const jw::ui::TextStyle& styleOf(const std::string& text) const {
    // Takes the style of the first span of the rich text found by that exact text; a checklist
    // entry's strike-through and colour are checked there.
    return screen.find(Finder::text(text)).control().as<jw::ui::RichText>().spans.front().style;
  }

  int opened = 0;
  int toggled = 0;
  // Notes are written at this time.
  testing::ScopedClock clock{testing::kMarch7Afternoon};
};

TEST_F(NoteCardTest, ShowsTitlePreviewMarksTagsAndTimeByTheNotesFields) {
  const std::string time = "Mar 7 3:05\u202FPM";
  struct Case {
    const char* name;
    Note::Fields fields;
    std::vector<std::string> texts;
    std::vector<IconGlyph> icons;
  };
  // Each case lists every text and icon in tree order. The type icon (notes or checklist) comes
  // first, then whichever pin, alarm, pipeline button and tag markers apply, then one empty-box
  // icon per checklist entry shown. A checklist shows at most four entries and counts the rest, so
  // seven entries give "+ 3 more".
  const Case cases[] = {
      {"an empty title and a blank body",
       {.body = "  \n \n\t"},
       {"(untitled)", time},
       {icons::notes, icons::add_task}},
      {"a title of blanks, shown as it is",
       {.title = "   ", .body = "  text  "},
       {"   ", "  text  ", time},
       {icons::notes, icons::add_task}},
      {"a plain note that holds entries shows only its body",
       {.title = "Plain", .body = "Body", .items = entries(2)},
       {"Plain", "Body", time},
       {icons::notes, icons::add_task}},
      {"a checklist of four entries",
       {.title = "Four", .type = NoteType::checklist, .items = entries(4)},
       {"Four", "entry 1", "entry 2", "entry 3", "entry 4", time},
       {icons::checklist, icons::add_task, icons::check_box_outline_blank,
        icons::check_box_outline_blank, icons::check_box_outline_blank,
        icons::check_box_outline_blank}},
      {"a checklist of five entries counts the fifth",
       {.title = "Five", .type = NoteType::checklist, .items = entries(5)},
       {"Five", "entry 1", "entry 2", "entry 3", "entry 4", "+ 1 more", time},
       {icons::checklist, icons::add_task, icons::check_box_outline_blank,
        icons::check_box_outline_blank, icons::check_box_outline_blank,
        icons::check_box_outline_blank}},
      {"a checklist of seven entries",
       {.title = "Seven", .type = NoteType::checklist, .items = entries(7)},
       {"Seven", "entry 1", "entry 2", "entry 3", "entry 4", "+ 3 more", time},
       {icons::checklist, icons::add_task, icons::check_box_outline_blank,
        icons::check_box_outline_blank, icons::check_box_outline_blank,
        icons::check_box_outline_blank}},
      {"an empty checklist hides its body",
       {.title = "Empty", .body = "never shown", .type = NoteType::checklist},
       {"Empty", time},
       {icons::checklist, icons::add_task}},
      {"pinned, with a reminder, on the board, with tags",
       {.title = "Marked",
        .tags = {"work", "home"},
        .reminderAt = march7(18, 0),
        .pinned = true,
        .pipelineAddedAt = march7(9, 0),
        .pipelineStage = PipelineStage::planning},
       {"Marked", "work, home", time},
       {icons::notes, icons::push_pin, icons::alarm, icons::task_alt, icons::label_outline}},
  };
  // Each case gets the same id and an update time of 15:05, which is why every row ends with the
  // same time text; showing a new card replaces the last one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Note::Fields fields = c.fields;
    fields.id = "n";
    fields.updatedAt = march7(15, 5);
    showCard(Note(fields));
    EXPECT_THAT(screen.texts(), ElementsAreArray(c.texts));
    EXPECT_THAT(iconsShown(), ElementsAreArray(c.icons));
  }
}

TEST_F(NoteCardTest, TimesAroundMidnightAndNoonUseTheTwelveHourClock) {
  for (const auto& [hour, text] :
       {std::pair{0, "Mar 7 12:05\u202FAM"}, {12, "Mar 7 12:05\u202FPM"}}) {
    showCard(Note({.id = "n", .title = "t", .updatedAt = march7(hour, 5)}));
    EXPECT_TRUE(screen.exists(Finder::text(text))) << screen.describeScreen();
  }
}

TEST_F(NoteCardTest, ATapOpensAndThePipelineButtonOnlyToggles) {
  showCard(Note({.id = "n", .title = "Tap me", .updatedAt = march7(15, 5)}));
  // Hovering and pumping 600 milliseconds brings up the pipeline button's tooltip before the taps.
  screen.hover(Finder::icon(icons::add_task));
  screen.pump(std::chrono::milliseconds(600));
  EXPECT_TRUE(screen.exists(Finder::text("Add to pipeline")));

  screen.tap(Finder::text("Tap me"));
  EXPECT_EQ(opened, 1);
  screen.tap(Finder::icon(icons::add_task));
  EXPECT_EQ(toggled, 1);
  EXPECT_EQ(opened, 1) << "the pipeline button never opens the note";
}

TEST_F(NoteCardTest, ANoteOnTheBoardShowsTheRemoveButtonInThePrimaryColour) {
  showCard(Note({.id = "n",
                 .title = "On board",
                 .pipelineAddedAt = march7(9, 0),
                 .pipelineStage = PipelineStage::ideas,
                 .updatedAt = march7(15, 5)}));
  // A note with a pipeline stage shows the task_alt icon in place of add_task, tinted in the
  // theme's primary colour.
  const auto& button =
      screen.find(Finder::type<jw::ui::IconButton>()).control().as<jw::ui::IconButton>();
  EXPECT_EQ(button.icon, icons::task_alt);
  const auto& theme = jw::ui::Theme::of(screen.find(Finder::type<NoteCard>()));
  EXPECT_EQ(button.color, theme.colors.primary);
  screen.hover(Finder::icon(icons::task_alt));
  screen.pump(std::chrono::milliseconds(600));
  EXPECT_TRUE(screen.exists(Finder::text("Remove from pipeline")));
  screen.tap(Finder::icon(icons::task_alt));
  EXPECT_EQ(toggled, 1);
  EXPECT_EQ(opened, 0);
}

TEST_F(NoteCardTest, DoneEntriesAreStruckThroughInTheHintColour) {
  std::vector<ChecklistItem> items = entries(2);
  // Only the first entry is done, so the card shows both entry styles side by side.
  items[0].done = true;
  showCard(
      Note({.id = "n", .type = NoteType::checklist, .items = items, .updatedAt = march7(15, 5)}));
  const auto& theme = jw::ui::Theme::of(screen.find(Finder::type<NoteCard>()));
  EXPECT_TRUE(styleOf("entry 1").lineThrough.value_or(false));
  EXPECT_EQ(styleOf("entry 1").color, theme.hint());
  EXPECT_FALSE(styleOf("entry 2").lineThrough.value_or(false));
  EXPECT_NE(styleOf("entry 2").color, theme.hint());
  EXPECT_TRUE(screen.exists(Finder::icon(icons::check_box)));
}

TEST_F(NoteCardTest, ALongBodyShowsAtMostThreeLinesAndTheTimeStaysAtTheRightEnd) {
  const std::string time = "Mar 7 3:05\u202FPM";
  showCard(Note({.id = "n",
                 .title = "t",
                 .body = "one\ntwo\nthree\nfour\nfive",
                 .updatedAt = march7(15, 5)}));
  const auto& theme = jw::ui::Theme::of(screen.find(Finder::type<NoteCard>()));
  // Five body lines are clipped to three. The text's height stays within 1 of three body-medium
  // lines, taken as 20 each when the theme gives no line height.
  EXPECT_NEAR(screen.rectOf(Finder::textContaining("one")).height(),
              3 * theme.text.bodyMedium.lineHeight.value_or(20), 1);
  const double untaggedRight = screen.rectOf(Finder::text(time)).right;

  showCard(Note({.id = "n", .title = "t", .tags = {"x"}, .updatedAt = march7(15, 5)}));
  // A tag row must not push the time left: its right edge matches the untagged card and sits
  // within the last 24 of the 400-wide card.
  EXPECT_DOUBLE_EQ(screen.rectOf(Finder::text(time)).right, untaggedRight);
  EXPECT_GT(untaggedRight, 400 - 24);
}

}  // namespace
}  // namespace jotwell
