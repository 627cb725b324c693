#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/async/future.h"
#include "platform/toolkit/foundation/rect.h"
#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// One choice of a menu: what it stands for and how it looks, highlighted or not (the Material
// layer draws it).
template <class T>
struct MenuItem {
  T value;
  std::function<Control(bool highlighted)> content;
};

// Opens a menu of rows under `anchor` (a rectangle of the window, such as the field it drops
// down from), as wide as it, with row `highlighted` highlighted. Up and Down move the
// highlight, Enter or the space bar takes it, a press takes a row; a press outside or Escape
// closes the menu with none. `panel`, when given, wraps the column of rows (the Material layer
// puts it on a raised surface). The future gives the chosen row's index.
async::Future<std::optional<std::size_t>> showMenuRows(
    BuildContext& context, Rect anchor, std::vector<std::function<Control(bool)>> rows,
    std::size_t highlighted = 0, std::function<Control(Control)> panel = {});

// The same with values: the future gives the chosen item's value.
template <class T>
async::Future<std::optional<T>> showMenu(BuildContext& context, Rect anchor,
                                         std::vector<MenuItem<T>> items,
                                         std::size_t highlighted = 0,
                                         std::function<Control(Control)> panel = {}) {
  std::vector<std::function<Control(bool)>> rows;
  for (const MenuItem<T>& item : items) {
    rows.push_back(item.content);
  }
  const std::optional<std::size_t> chosen =
      co_await showMenuRows(context, anchor, std::move(rows), highlighted, std::move(panel));
  if (!chosen) {
    co_return std::nullopt;
  }
  co_return items[*chosen].value;
}

}  // namespace jw::ui
