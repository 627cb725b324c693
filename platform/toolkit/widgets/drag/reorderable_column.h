#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/state.h"

namespace jw::ui {

// Rows, one under the other, that the user reorders by dragging a row's ReorderHandle. Give
// every row a key. On a drop the column reports the row's old index and the gap it was dropped
// in, counted in the list that still holds the row: from 0 above the first row to the number
// of rows below the last; so dropping the first of three rows below the last reports (0, 3),
// and the last above the first (2, 0). The column moves nothing itself. While a row is dragged,
// the rows it passes are drawn moved aside and the row, faded, is drawn in the place it would
// be dropped in; a copy of it follows the pointer.
struct ReorderableColumn {
  Key key{};
  std::vector<Control> children{};
  std::function<void(std::size_t oldIndex, std::size_t newIndex)> onReorder{};
  // The copy that follows the pointer, made of the row (for example on a raised surface, so
  // that the rows under it do not show through); by default the row as it is.
  std::function<Control(BuildContext&, Control row)> draggedRow{};

  std::unique_ptr<StateBase> createState() const;
};

// The part of a row of a ReorderableColumn that picks the row up: pressing on it and moving
// starts the drag at once.
struct ReorderHandle {
  Key key{};
  Control child{};

  Control build(BuildContext& context) const;
};

}  // namespace jw::ui
