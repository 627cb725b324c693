/*
 * Builds a note's summary card from small free functions: a head row with the kind, title, marks
 * and pipeline button, an optional preview, and a foot row with the tags and the update time. Each
 * helper reads only the note and the theme. The card passes its two callbacks through unchanged
 * and holds no state.
 */
#include "widgets/note_card.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/toolkit/material/buttons/icon_button.h"
#include "platform/toolkit/material/containment/card.h"
#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/widgets.h"
#include "text/date_format.h"
#include "text/trim.h"

namespace jotwell {
namespace {

using namespace jw::ui;

// A checklist preview shows this many entries; the rest are counted.
constexpr std::size_t kPreviewEntries = 4;
constexpr double kEntryIcon = 18;
constexpr double kEntryGap = 8;

// The small body style in the hint colour, shared by the tag line, the time and the count of
// hidden entries.
TextStyle secondary(const Theme& theme) {
  TextStyle style = theme.text.bodySmall;
  style.color = theme.hint();
  return style;
}

// On the board, the button shows the done-task icon in the primary colour with a removing tooltip.
// Off the board, it shows the add icon and leaves the colour unset.
Control pipelineButton(const Theme& theme, bool onBoard, Callback onPressed) {
  return IconButton{.icon = onBoard ? icons::task_alt : icons::add_task,
                    .color = onBoard ? std::optional(theme.colors.primary) : std::nullopt,
                    .compact = true,
                    .tooltip = onBoard ? "Remove from pipeline" : "Add to pipeline",
                    .onPressed = std::move(onPressed)};
}

// The title gets the room left by the fixed-size icons and is cut to one line. An empty title
// reads as (untitled).
Control headRow(const Theme& theme, const Note& note, Callback onTogglePipeline) {
  std::vector<Control> children{
      Icon{.icon = note.type() == NoteType::checklist ? icons::checklist : icons::notes,
           .size = 20,
           .color = theme.hint()},
      Expanded{.child = Text{.text = note.title().empty() ? "(untitled)" : note.title(),
                             .style = theme.text.titleMedium,
                             .maxLines = 1,
                             .ellipsis = true}},
  };
  if (note.pinned()) {
    children.push_back(Icon{.icon = icons::push_pin, .size = 18, .color = theme.hint()});
  }
  if (note.reminderAt()) {
    children.push_back(Icon{.icon = icons::alarm, .size = 18, .color = theme.hint()});
  }
  children.push_back(
      pipelineButton(theme, note.pipelineAddedAt().has_value(), std::move(onTogglePipeline)));
  return Row{.spacing = 8, .children = std::move(children)};
}

// A done entry is struck through and greyed to the hint colour; an open entry keeps the inherited
// text style.
Control entryLine(const Theme& theme, const ChecklistItem& item) {
  TextStyle style;
  if (item.done) {
    style.lineThrough = true;
    style.color = theme.hint();
  }
  return Row{
      .spacing = kEntryGap,
      .children = {
          Icon{.icon = item.done ? icons::check_box : icons::check_box_outline_blank,
               .size = kEntryIcon,
               .color = theme.hint()},
          Expanded{.child =
                       Text{.text = item.text, .style = style, .maxLines = 1, .ellipsis = true}},
      }};
}

// The first entries of a checklist, or the start of a note's body; empty when there is none.
Control preview(const Theme& theme, const Note& note) {
  if (note.type() == NoteType::note) {
    // A body of only whitespace counts as none, but a body with text is shown untrimmed, up to
    // three lines.
    if (trim(note.body()).empty()) {
      return {};
    }
    return Text{.text = note.body(), .maxLines = 3, .ellipsis = true};
  }
  const std::vector<ChecklistItem>& items = note.items();
  if (items.empty()) {
    return {};
  }
  std::vector<Control> lines;
  for (std::size_t i = 0; i < items.size() && i < kPreviewEntries; ++i) {
    lines.push_back(entryLine(theme, items[i]));
  }
  // Hidden entries are counted: with 6 entries, 4 lines show, then "+ 2 more". That line is
  // indented by 18 + 8 = 26 to line up with the entries' text.
  if (items.size() > kPreviewEntries) {
    lines.push_back(Padding{
        .padding = EdgeInsets{.left = kEntryIcon + kEntryGap},
        .child = Text{.text = "+ " + std::to_string(items.size() - kPreviewEntries) + " more",
                      .style = secondary(theme)},
    });
  }
  return Column{.crossAxisAlignment = CrossAxisAlignment::stretch,
                .mainAxisSize = MainAxisSize::min,
                .spacing = 2,
                .children = std::move(lines)};
}

// Joins the tags with commas: {"work", "ideas"} gives "work, ideas", and no tags give an empty
// string.
std::string joined(const std::vector<std::string>& tags) {
  std::string text;
  for (const std::string& tag : tags) {
    if (!text.empty()) {
      text += ", ";
    }
    text += tag;
  }
  return text;
}

Control footRow(const Theme& theme, const Note& note) {
  std::vector<Control> children;
  // Without tags, a spacer pushes the time to the right edge; with tags, the expanding tag line
  // does the same.
  if (note.tags().empty()) {
    children.push_back(Spacer{});
  } else {
    children.push_back(Icon{.icon = icons::label_outline, .size = 16, .color = theme.hint()});
    children.push_back(Expanded{.child = Text{.text = joined(note.tags()),
                                              .style = secondary(theme),
                                              .maxLines = 1,
                                              .ellipsis = true}});
  }
  children.push_back(Text{.text = formatMonthDayTime(note.updatedAt()), .style = secondary(theme)});
  return Row{.spacing = 6, .children = std::move(children)};
}

}  // namespace

Control NoteCard::build(BuildContext& context) const {
  const Theme& theme = Theme::of(context);
  std::vector<Control> rows{headRow(theme, note, onTogglePipeline)};
  // An empty control from preview tests false, so a note with nothing to preview gets no middle
  // row. The left indent of 28 is the head icon's 20 plus the row's spacing of 8, which aligns the
  // preview with the title.
  if (Control content = preview(theme, note)) {
    rows.push_back(
        Padding{.padding = EdgeInsets{.left = 28, .right = 8}, .child = std::move(content)});
  }
  rows.push_back(footRow(theme, note));
  // A raised card's shadow is lost on a dark background: there the card is filled with the
  // highest surface container, which stands out from the list's surface and the board's columns.
  return Card{
      .variant =
          theme.colors.brightness == Brightness::dark ? CardVariant::filled : CardVariant::elevated,
      .onTap = onOpen,
      .child = Padding{.padding = EdgeInsets{.left = 12, .top = 6, .right = 6, .bottom = 10},
                       .child = Column{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                       .mainAxisSize = MainAxisSize::min,
                                       .spacing = 6,
                                       .children = std::move(rows)}},
  };
}

}  // namespace jotwell
