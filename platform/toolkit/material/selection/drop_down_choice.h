#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/toolkit/material/selection/drop_down_box.h"

namespace jw::ui {

// One item of a drop-down choice: what it stands for and what it reads.
template <class T>
struct ChoiceItem {
  T value;
  std::string label;
};

// A DropDownBox over values: it shows the first item whose value equals `value` (or the first
// item when none does) and tells `onChanged` the value of the item picked.
template <class T>
struct DropDownChoice {
  Key key{};
  T value{};
  std::vector<ChoiceItem<T>> items{};
  FieldLook look = FieldLook::outlined;
  bool dense = false;
  std::function<void(const T&)> onChanged{};

  Control build(BuildContext&) const {
    std::vector<std::string> labels;
    std::size_t shown = 0;
    bool found = false;
    for (const ChoiceItem<T>& item : items) {
      if (!found && item.value == value) {
        shown = labels.size();
        found = true;
      }
      labels.push_back(item.label);
    }
    return DropDownBox{.labels = std::move(labels),
                       .shown = shown,
                       .look = look,
                       .dense = dense,
                       .onChosen = [items = items, onChanged = onChanged](std::size_t index) {
                         if (onChanged) {
                           onChanged(items[index].value);
                         }
                       }};
  }
};

}  // namespace jw::ui
