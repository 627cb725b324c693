#pragma once

#include <chrono>
#include <optional>

#include "platform/async/future.h"
#include "platform/toolkit/material/pickers/selectable_days.h"
#include "platform/toolkit/widgets/build_context.h"

namespace jw::ui {

// Material's date picker in a modal dialog over the page at `context`: the chosen day as a
// headline, one month page at a time (Sunday first) with arrows to the months `days` reaches,
// the days outside `days` faint and not selectable. It opens on `initial`, brought into `days`.
// The future gives the day chosen when "OK" is pressed, or none for "Cancel", Escape or a press
// outside the dialog. Event loop thread.
async::Future<std::optional<std::chrono::year_month_day>> showDatePicker(
    BuildContext& context, SelectableDays days, std::chrono::year_month_day initial);

}  // namespace jw::ui
