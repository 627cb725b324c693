#pragma once

#include <optional>

#include "platform/async/future.h"
#include "platform/toolkit/material/pickers/time_of_day.h"
#include "platform/toolkit/widgets/build_context.h"

namespace jw::ui {

// Material's time picker in a modal dialog over the page at `context`, in its typed form: the
// hour (1 to 12) and the minute in two fields, AM or PM beside them, all starting at `initial`.
// The future gives the time when "OK" is pressed with a valid hour and minute (otherwise the
// fields show the error colour and the dialog stays), or none for "Cancel", Escape or a press
// outside the dialog. Event loop thread.
async::Future<std::optional<TimeOfDay>> showTimePicker(BuildContext& context, TimeOfDay initial);

}  // namespace jw::ui
