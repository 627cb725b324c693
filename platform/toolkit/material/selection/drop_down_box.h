#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit/material/fields/edit_field.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/state.h"

namespace jw::ui {

// A field that shows the label chosen among `labels` (`shown`; past the end: none) with a
// drop-down arrow at its end, in the box of `look` (the borderless one hovers with a state
// layer). A press opens the labels as a menu under it, the shown one highlighted; a pick calls
// `onChosen` with its index, closing the menu otherwise calls nothing. DropDownChoice is the
// same with values.
struct DropDownBox {
  Key key{};
  std::vector<std::string> labels{};
  std::size_t shown = 0;
  FieldLook look = FieldLook::outlined;
  bool dense = false;
  std::function<void(std::size_t)> onChosen{};

  std::unique_ptr<StateBase> createState() const;
};

}  // namespace jw::ui
