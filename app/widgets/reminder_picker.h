#pragma once

#include <memory>
#include <optional>

#include "models/date_time.h"
#include "platform/async/future.h"
#include "platform/toolkit/foundation/callbacks.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/state.h"

namespace jotwell {

// The editor's reminder row: the alarm icon and the reminder ("Jan 5, 2030 3:07 PM") or "No
// reminder", and while one is set a clear button. A tap on the row picks a day, from yesterday
// to 1825 days ahead, and then a time of day; the result (seconds zero) goes to `onChanged`,
// as does none when cleared. It stores nothing: the row follows `value`. Event loop thread.
struct ReminderPicker {
  jw::ui::Key key{};
  std::optional<DateTime> value{};
  jw::ui::ValueChanged<std::optional<DateTime>> onChanged{};

  // Its state only tells a pick whether the row is still shown.
  std::unique_ptr<jw::ui::StateBase> createState() const;
};

}  // namespace jotwell
