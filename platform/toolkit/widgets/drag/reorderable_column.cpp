#include "platform/toolkit/widgets/drag/reorderable_column.h"

#include <cmath>
#include <optional>

#include "platform/toolkit/foundation/control_error.h"
#include "platform/toolkit/widgets/basic/column.h"
#include "platform/toolkit/widgets/basic/opacity.h"
#include "platform/toolkit/widgets/basic/positioned.h"
#include "platform/toolkit/widgets/basic/transformed.h"
#include "platform/toolkit/widgets/drag/drag_auto_scroll.h"
#include "platform/toolkit/widgets/inherited.h"
#include "platform/toolkit/widgets/input/gesture_detector.h"
#include "platform/toolkit/widgets/make_element.h"
#include "platform/toolkit/widgets/overlay/overlay.h"

namespace jw::ui {
namespace {

// What a handle tells its column of a drag of its row.
class ReorderRows {
 public:
  // `local` is where the pointer went down in the handle, `handle` where the handle is.
  virtual void start(std::size_t index, Offset local, std::optional<Rect> handle) = 0;
  virtual void follow(Offset local) = 0;
  virtual void drop() = 0;
  virtual void cancel() = 0;

 protected:
  ~ReorderRows() = default;
};

struct RowLink {
  ReorderRows* rows = nullptr;
  std::size_t index = 0;
  friend bool operator==(const RowLink&, const RowLink&) = default;
};

// One row: remembers where it is drawn for the drop, and tells its handle which row it is.
struct ReorderRow {
  Key key{};
  RowLink link{};
  std::vector<BuildContext*>* places = nullptr;
  Control child{};

  Control build(BuildContext& context) const {
    (*places)[link.index] = &context;
    return Inherited<RowLink>{.value = link, .child = child};
  }
};

class ReorderableColumnState final : public State<ReorderableColumn>, public ReorderRows {
 public:
  Control build(BuildContext&) override {
    const std::vector<Control>& rows = control().children;
    // Rows that came or went while dragging stay where they are laid out.
    const bool shifting = drag_ && drag_->heights.size() == rows.size();
    places_.assign(rows.size(), nullptr);
    std::vector<Control> children;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // Always inside the same two wrappers, so that picking a row up keeps what is inside it.
      const bool lifted = drag_ && drag_->index == i;
      children.push_back(ReorderRow{
          .key = rows[i].key(),
          .link = {this, i},
          .places = &places_,
          .child =
              Transformed{.translation = {0, shifting ? drag_->shiftOf(i) : 0},
                          .child = Opacity{.opacity = lifted ? 0.35 : 1.0, .child = rows[i]}}});
    }
    return Column{.children = std::move(children)};
  }

  void start(std::size_t index, Offset local, std::optional<Rect> handle) override {
    overlay_ = OverlayController::maybeOf(context());
    const std::optional<Rect> place = placeOf(index);
    if (overlay_ == nullptr || !place || !handle || drag_) {
      return;
    }
    const Offset at = handle->topLeft() + local;
    drag_ = Drag{.index = index,
                 .gap = index,
                 .place = *place,
                 .handle = handle->topLeft(),
                 .start = at,
                 .pointer = at};
    for (std::size_t i = 0; i < places_.size(); ++i) {
      const std::optional<Rect> row = placeOf(i);
      drag_->heights.push_back(row ? row->height() : 0);
    }
    // Its handle, in the copy, belongs to no column.
    const Control row = Inherited<RowLink>{.value = {}, .child = control().children[index]};
    drag_->feedback =
        overlay_->insert([this, row, draggedRow = control().draggedRow](BuildContext& context) {
          // The row follows the pointer up and down, at its own width.
          const double dy = drag_ ? drag_->pointer.y - drag_->start.y : 0;
          const Rect place = drag_ ? drag_->place : Rect{};
          return Control(Positioned{.left = place.left,
                                    .top = place.top + dy,
                                    .width = place.width(),
                                    .child = draggedRow ? draggedRow(context, row) : row});
        });
    rebuild();
  }

  void follow(Offset local) override {
    if (drag_) {
      drag_->pointer = drag_->handle + local;
      overlay_->refresh(drag_->feedback);
      if (const std::size_t now = gap(); now != drag_->gap) {
        drag_->gap = now;
        rebuild();
      }
      // Held near an edge of the view the column scrolls in, the rows scroll under the row.
      scrolling_.follow(overlay_->dragScrollAreas(), drag_->pointer);
    }
  }

  void drop() override {
    if (!drag_) {
      return;
    }
    const std::size_t from = drag_->index;
    const std::size_t to = gap();
    finish();
    if (const auto onReorder = control().onReorder; onReorder) {
      onReorder(from, to);
    }
  }

  void cancel() override { finish(); }

 protected:
  void release() override { finish(); }

 private:
  struct Drag {
    std::size_t index;
    // The gap the row would be dropped in now, counted as onReorder counts it.
    std::size_t gap;
    // Where the row and its handle were in the window when the drag started.
    Rect place;
    Offset handle;
    Offset start;
    Offset pointer;
    // Every row's height when the drag started: rows keep their layout while one is dragged.
    std::vector<double> heights{};
    OverlayController::EntryId feedback{};

    // How far row `i` is drawn from its place: the rows between the dragged row and its gap
    // move over by the dragged row's height, and the dragged row into the room they leave.
    double shiftOf(std::size_t i) const {
      const std::size_t target = gap > index ? gap - 1 : gap;
      const auto passed = [&](std::size_t from, std::size_t to) {
        double sum = 0;
        for (std::size_t j = from; j < to; ++j) {
          sum += heights[j];
        }
        return sum;
      };
      if (i == index) {
        return target > index ? passed(index + 1, target + 1) : -passed(target, index);
      }
      if (index < i && i <= target) {
        return -heights[index];
      }
      return target <= i && i < index ? heights[index] : 0;
    }
  };

  std::optional<Rect> placeOf(std::size_t index) const {
    BuildContext* row = index < places_.size() ? places_[index] : nullptr;
    return row != nullptr ? row->windowRect() : std::nullopt;
  }

  // The gap the row's centre is over, counted in the list that still holds the row.
  std::size_t gap() const {
    const double centre =
        (drag_->place.top + drag_->place.bottom) / 2 + (drag_->pointer.y - drag_->start.y);
    std::size_t above = 0;
    for (std::size_t i = 0; i < places_.size(); ++i) {
      const std::optional<Rect> place = placeOf(i);
      if (i != drag_->index && place && (place->top + place->bottom) / 2 < centre) {
        ++above;
      }
    }
    return above >= drag_->index ? above + 1 : above;
  }

  void finish() {
    scrolling_.stop();
    if (drag_) {
      overlay_->remove(drag_->feedback);
      drag_.reset();
      if (stillInPlace()) {
        rebuild();
      }
    }
  }

  std::vector<BuildContext*> places_;
  std::optional<Drag> drag_;
  OverlayController* overlay_ = nullptr;
  DragAutoScroll scrolling_;
};

}  // namespace

std::unique_ptr<StateBase> ReorderableColumn::createState() const {
  return std::make_unique<ReorderableColumnState>();
}

Control ReorderHandle::build(BuildContext& context) const {
  const RowLink* link = context.maybeInherited<RowLink>();
  if (link == nullptr) {
    throw ControlError("A ReorderHandle must be inside a row of a ReorderableColumn: " +
                       context.location());
  }
  const RowLink row = *link;
  if (row.rows == nullptr) {
    return child;
  }
  BuildContext* place = &context;
  return GestureDetector{
      .onDragStart =
          [row, place](Offset local) { row.rows->start(row.index, local, place->windowRect()); },
      .onDragUpdate = [row](Offset, Offset local) { row.rows->follow(local); },
      .onDragEnd = [row](Offset) { row.rows->drop(); },
      .onDragCancel = [row] { row.rows->cancel(); },
      .cursor = MouseCursor::grab,
      .child = child};
}

}  // namespace jw::ui
