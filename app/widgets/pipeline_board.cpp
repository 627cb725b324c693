/*
 * Shows the pipeline board: one column per stage, each a drop target listing its notes as
 * draggable cards. The board watches the notes stream for loading and errors, and the stage lists
 * for content. It builds one column per stage, then sizes the columns to the width it is given.
 * Dropping a card on another column calls _moveTo, which asks the notes service to set the note's
 * stage; the board redraws when the providers change. Opening a card and toggling it on the
 * pipeline go to the callbacks the board was given.
 */
#include "widgets/pipeline_board.h"

#include <algorithm>
#include <any>
#include <string>
#include <utility>
#include <vector>

#include "platform/toolkit/material/containment/divider.h"
#include "platform/toolkit/material/progress/circular_progress.h"
#include "platform/toolkit/material/style/elevation.h"
#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/drag/drag_target.h"
#include "platform/toolkit/widgets/drag/draggable.h"
#include "platform/toolkit/widgets/widgets.h"
#include "providers/notes_provider.h"
#include "widgets/note_card.h"

namespace jotwell {

using namespace jw::ui;

namespace {

constexpr double kMargin = 12;
constexpr double kGap = 12;
constexpr double kMinColumnWidth = 200;
constexpr double kFeedbackWidth = 260;
// The card left in its column during a drag is faded to this opacity.
constexpr double kSourceOpacity = 0.35;
// The opacity of the primary colour laid over a column while an accepted note hovers over it.
constexpr double kHoverTint = 0.08;

// The placeholder of a column without notes.
struct EmptyDropZone {
  Key key{};
  bool hovering = false;

  Control build(BuildContext& context) const {
    const Theme& theme = Theme::of(context);
    TextStyle style = theme.text.bodyMedium;
    style.italic = true;
    style.color = theme.hint();
    // Reads "Drop here" while an accepted card hovers over it, "Empty" otherwise.
    return Center{.child = Text{.text = hovering ? "Drop here" : "Empty", .style = style}};
  }
};

// A note's card that can be picked up and dropped on another column.
struct DraggableCard {
  Key key{};
  Note note;
  Callback onOpen{};
  Callback onTogglePipeline{};

  Control build(BuildContext& context) const {
    const Theme& theme = Theme::of(context);
    // The same card is used in place, as the faded source and inside the raised feedback, so all
    // three look alike.
    const NoteCard card{.note = note, .onOpen = onOpen, .onTogglePipeline = onTogglePipeline};
    BoxDecoration raised;
    raised.borderRadius = BorderRadius::all(12);
    raised.shadows = shadowsOf(Elevation::level4, theme.colors.shadow);
    // The note itself is the drag data; drop targets read it back with any_cast.
    return Draggable{
        .data = std::any(note),
        .child = card,
        .feedback = SizedBox{.width = kFeedbackWidth,
                             .child = DecoratedBox{.decoration = std::move(raised), .child = card}},
        .childWhenDragging = Opacity{.opacity = kSourceOpacity, .child = card},
    };
  }
};

// One stage's column: its header with the count, and the area its notes can be dropped on.
struct StageColumn {
  Key key{};
  PipelineStage stage = PipelineStage::ideas;
  NoteList notes;
  std::function<void(Note)> onDrop{};
  std::function<void(BuildContext&, Note)> onOpen{};
  std::function<jw::async::Future<void>(Note)> onTogglePipeline{};

  // Maps each stage to the colour of its header dot. The return after the switch covers a value
  // outside the five cases.
  static Color _stageColor(PipelineStage stage) {
    switch (stage) {
      case PipelineStage::ideas:
        return Color{0xFF607D8B};
      case PipelineStage::planning:
        return Color{0xFF3F51B5};
      case PipelineStage::inProgress:
        return Color{0xFFFFA000};
      case PipelineStage::finalStages:
        return Color{0xFFFF5722};
      case PipelineStage::complete:
        return Color{0xFF4CAF50};
    }
    return Color{0xFF607D8B};
  }

  Control build(BuildContext& context) const {
    const Theme& theme = Theme::of(context);
    TextStyle countStyle = theme.text.labelLarge;
    countStyle.color = theme.hint();
    countStyle.weight = FontWeight::bold;
    BoxDecoration panel;
    panel.color = theme.colors.surfaceContainer;
    panel.borderRadius = BorderRadius::all(12);
    BoxDecoration dot;
    dot.color = _stageColor(stage);
    dot.shape = BoxShape::circle;
    Control header = Padding{
        .padding = EdgeInsets::symmetric(12, 12),
        .child = Row{.spacing = 8,
                     .children =
                         {
                             SizedBox{.width = 10,
                                      .height = 10,
                                      .child = DecoratedBox{.decoration = std::move(dot)}},
                             Expanded{.child = Text{.text = std::string(stage.label()),
                                                    .style = theme.text.titleMedium,
                                                    .maxLines = 1,
                                                    .ellipsis = true}},
                             Text{.text = std::to_string(notes->size()), .style = countStyle},
                         }},
    };
    // The stage is copied so that the accept test holds a plain value.
    const PipelineStage own = stage;
    return DecoratedBox{
        .decoration = std::move(panel),
        .child =
            Column{.crossAxisAlignment = CrossAxisAlignment::stretch,
                   .children =
                       {
                           std::move(header),
                           Divider{},
                           Expanded{.child = DragTarget{
                                        .accepts =
                                            [own](const std::any& data) {
                                              // Refuses data that is not a Note, and a note
                                              // already in this stage, so a card's own column is
                                              // never tinted for it and gets no drop.
                                              const Note* note = std::any_cast<Note>(&data);
                                              return note != nullptr &&
                                                     note->pipelineStage() != std::optional(own);
                                            },
                                        .onDrop =
                                            [onDrop = onDrop](const std::any& data) {
                                              // onDrop is copied into the lambda, so the drop does
                                              // not reach back into the column object.
                                              onDrop(std::any_cast<Note>(data));
                                            },
                                        .builder =
                                            [this](BuildContext& c, DragHover hover) {
                                              // The column is tinted only while a drag is over it
                                              // and the accept test passed it.
                                              return dropArea(c, hover.active && hover.accepted);
                                            },
                                    }},
                       }},
    };
  }

 private:
  // Returns the placeholder when the stage has no notes, otherwise a lazy list of draggable cards.
  // Either sits on a box with rounded bottom corners, tinted during an accepted hover.
  Control dropArea(BuildContext& context, bool tinted) const {
    const Theme& theme = Theme::of(context);
    Control content;
    if (notes->empty()) {
      content = EmptyDropZone{.hovering = tinted};
    } else {
      // The row builder copies the note list and the callbacks, since rows are built after this
      // call returns.
      content = LazyList{
          .rowCount = notes->size(),
          .rowBuilder = [notes = notes, onOpen = onOpen, onToggle = onTogglePipeline](
                            BuildContext& list, std::size_t i) -> Control {
            const Note& note = (*notes)[i];
            BuildContext* listContext = &list;
            // Keys each row by note id, so a card keeps its place in the tree when the notes
            // change. The first row has 8 above it and later rows 4, which, with the 4 below each
            // row, gives 8 between cards.
            return Padding{
                .key = Key(note.id()),
                .padding =
                    EdgeInsets{.left = 8, .top = i == 0 ? 8.0 : 4.0, .right = 8, .bottom = 4},
                .child = DraggableCard{
                    .note = note,
                    .onOpen = [listContext, onOpen, note] { onOpen(*listContext, note); },
                    .onTogglePipeline = [onToggle, note] { (void)onToggle(note); },
                }};
          }};
    }
    BoxDecoration tint;
    tint.color = tinted ? theme.colors.primary.withOpacity(kHoverTint) : Color::transparent();
    tint.borderRadius = BorderRadius::bottom(12);
    return DecoratedBox{.decoration = std::move(tint), .child = std::move(content)};
  }
};

}  // namespace

jw::async::Future<void> PipelineBoard::_moveTo(jw::state::RootScope* scope, Note note,
                                               PipelineStage stage) {
  // A move to the stage the note is already in does nothing.
  if (note.pipelineStage() == std::optional(stage)) {
    co_return;
  }
  // The service is read from the scope at call time rather than watched, since this runs outside a
  // build.
  const auto service = scope->read(notesServiceProvider);
  co_await service->setPipelineStage(note.id(), stage);
}

Control PipelineBoard::build(BuildContext& context) const {
  const auto notes = watch(context, notesStreamProvider);
  if (notes.isLoading()) {
    return Center{.child = CircularProgress{}};
  }
  if (notes.hasError()) {
    return Center{.child = Text{.text = "Failed to load pipeline:\n" + notes.errorText(),
                                .align = TextAlign::center}};
  }
  const StageLists stages = watch(context, pipelineByStageProvider);
  jw::state::RootScope* scope = &scopeOf(context);
  std::vector<Control> columns;
  for (PipelineStage stage : PipelineStage::values()) {
    // A stage missing from the map gets an empty list, so its column still shows, with a count of
    // 0.
    const auto found = stages->find(stage);
    // Each column's drop moves the note to that column's stage. The future of the move is
    // discarded, not awaited.
    columns.push_back(StageColumn{
        .stage = stage,
        .notes =
            found != stages->end() ? found->second : std::make_shared<const std::vector<Note>>(),
        .onDrop = [scope, stage](
                      Note note) { (void)PipelineBoard::_moveTo(scope, std::move(note), stage); },
        .onOpen = onOpen,
        .onTogglePipeline = onTogglePipeline,
    });
  }
  return Padding{
      .padding = EdgeInsets::all(kMargin),
      .child = WidthBuilder{.builder = [columns = std::move(columns)](BuildContext&,
                                                                      double width) -> Control {
        // Fits five columns and four gaps into the given width: at 1200, each column is (1200 -
        // 48) / 5 = 230.4. At 900 the fitted width is 170.4, below the 200 minimum, so each column
        // is 200 wide and the 1048-wide row scrolls sideways.
        const double fitted = (width - 4 * kGap) / 5;
        const double columnWidth = std::max(fitted, kMinColumnWidth);
        std::vector<Control> sized;
        for (const Control& column : columns) {
          sized.push_back(SizedBox{.width = columnWidth, .child = column});
        }
        Control row = Row{.crossAxisAlignment = CrossAxisAlignment::stretch,
                          .mainAxisSize = MainAxisSize::min,
                          .spacing = kGap,
                          .children = std::move(sized)};
        if (fitted >= kMinColumnWidth) {
          return row;
        }
        return ScrollView{.axis = Axis::horizontal, .child = std::move(row)};
      }},
  };
}

}  // namespace jotwell
