#pragma once

#include <string>

#include "platform/toolkit/foundation/callbacks.h"
#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// One row of a group of radio rows: the radio mark, then the title. The rows of a group share
// a `groupValue`; the row whose `value` equals it shows selected. Tapping anywhere on the row
// calls `onChanged` with the row's value, also when it is selected already.
template <class T>
struct RadioRow {
  Key key{};
  T value{};
  T groupValue{};
  std::string title{};
  ValueChanged<T> onChanged{};

  Control build(BuildContext& context) const;
};

// The row itself, for any value type.
Control radioRow(BuildContext& context, const std::string& title, bool selected, Callback onSelect);

template <class T>
Control RadioRow<T>::build(BuildContext& context) const {
  Callback select;
  if (onChanged) {
    select = [onChanged = onChanged, value = value] { onChanged(value); };
  }
  return radioRow(context, title, value == groupValue, std::move(select));
}

}  // namespace jw::ui
