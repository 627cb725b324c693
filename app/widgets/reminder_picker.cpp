/*
 * Holds the state behind the reminder row. Its build shows the alarm icon, the reminder as text or
 * "No reminder", and a clear button while `value` is set. A tap on the row runs `_pick`, which
 * waits for the date picker and then the time picker. It joins their answers into one local date
 * and time and passes that to the `onChanged` captured at the start. Two helpers do fixed
 * microsecond arithmetic on DateTime and turn an instant into a calendar day for the picker's
 * range.
 */
#include "widgets/reminder_picker.h"

#include <chrono>

#include "models/clock.h"
#include "models/local_date_time.h"
#include "platform/toolkit/material/buttons/icon_button.h"
#include "platform/toolkit/material/ink/ink_surface.h"
#include "platform/toolkit/material/pickers/date_picker_dialog.h"
#include "platform/toolkit/material/pickers/selectable_days.h"
#include "platform/toolkit/material/pickers/time_picker_dialog.h"
#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/widgets.h"
#include "text/date_format.h"

namespace jotwell {
namespace {

using namespace jw::ui;
namespace chrono = std::chrono;

// Spans in microseconds, the unit DateTime counts from the epoch, so `plus` can add them directly.
constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kHour = 3600 * kMicrosPerSecond;
constexpr std::int64_t kDay = 24 * kHour;

// Shifts by a fixed number of microseconds, so `plus(t, kDay)` is always exactly 24 elapsed hours,
// whatever the calendar does that day.
DateTime plus(DateTime time, std::int64_t micros) {
  return DateTime::fromMicrosecondsSinceEpoch(time.microsecondsSinceEpoch() + micros);
}

// Gives the year, month and day that LocalDateTime::of reports for `time`, in the form
// SelectableDays and the date picker use.
chrono::year_month_day localDay(DateTime time) {
  const LocalDateTime local = LocalDateTime::of(time);
  return chrono::year{local.year} / chrono::month{static_cast<unsigned>(local.month)} /
         chrono::day{static_cast<unsigned>(local.day)};
}

class ReminderPickerState final : public State<ReminderPicker> {
 public:
  Control build(BuildContext& context) override {
    const Theme& theme = Theme::of(context);
    const std::optional<DateTime>& value = control().value;
    std::vector<Control> row{
        Icon{.icon = icons::alarm, .color = theme.hint()},
        SizedBox{.width = 16},
        Expanded{.child = Text{.text = value ? formatMonthDayYearTime(*value) : "No reminder",
                               .style = theme.text.bodyLarge,
                               .maxLines = 1,
                               .ellipsis = true}},
    };
    if (value) {
      row.push_back(
          IconButton{.icon = icons::close,
                     .tooltip = "Clear reminder",
                     .onPressed = [onChanged = control().onChanged] { onChanged(std::nullopt); }});
    }
    return InkSurface{
        .content = theme.colors.onSurface,
        .onTap = [this] { (void)_pick(); },
        .child =
            Padding{.padding = EdgeInsets{.left = 16, .right = 8},
                    .child = SizedBox{.height = 56, .child = Row{.children = std::move(row)}}}};
  }

 private:
  // The date picker, then the time picker; `onChanged` with their result unless either is
  // cancelled or the row has gone meanwhile.
  jw::async::Future<void> _pick() {
    // Taken before any await and checked after each one, since a dialog can stay open while the
    // row is removed.
    const InPlace inPlace = this->inPlace();
    // Copied up front so that nothing is read from `control()` after the awaits.
    const auto onChanged = control().onChanged;
    const DateTime current = now();
    // With no reminder set, both pickers start an hour from now: at 14:20 the time picker opens on
    // 15:20.
    const DateTime initial = control().value.value_or(plus(current, kHour));
    // The first day is the local day 24 hours ago and the last is 1825 days of 24 hours ahead, so
    // today can always be picked.
    const SelectableDays days(localDay(plus(current, -kDay)), localDay(plus(current, 1825 * kDay)));
    // A reminder older than the first day opens the picker on the first day.
    const std::optional<chrono::year_month_day> day =
        co_await showDatePicker(context(), days, days.clamp(localDay(initial)));
    // A cancelled date picker gives no day, and nothing is changed.
    if (!day || !inPlace) {
      co_return;
    }
    // The time picker opens on the hour and minute of the same starting instant used for the day.
    const LocalDateTime start = LocalDateTime::of(initial);
    const std::optional<TimeOfDay> time =
        co_await showTimePicker(context(), TimeOfDay{start.hour, start.minute});
    if (!time || !inPlace) {
      co_return;
    }
    // The seconds and smaller units are not set, so they take LocalDateTime's defaults; toDateTime
    // then turns the local fields back into an instant.
    onChanged(LocalDateTime{.year = static_cast<int>(day->year()),
                            .month = static_cast<int>(static_cast<unsigned>(day->month())),
                            .day = static_cast<int>(static_cast<unsigned>(day->day())),
                            .hour = time->hour,
                            .minute = time->minute}
                  .toDateTime());
  }
};

}  // namespace

// Each row gets a new state of its own.
std::unique_ptr<StateBase> ReminderPicker::createState() const {
  return std::make_unique<ReminderPickerState>();
}

}  // namespace jotwell
