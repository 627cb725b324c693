/*
 * Builds a modal time picker that takes typed input. `showTimePicker` opens a dialog holding a
 * `TimePickerDialog`. Its state keeps `time_` as the AM/PM half and the base for the typed values,
 * one text controller each for the hour and the minute, and an `invalid_` flag. The field texts
 * are read only in `confirm`, reached from "OK" or from submitting either field. `confirm` applies
 * the typed hour and minute to `time_` and pops the result, or sets `invalid_` and rebuilds so
 * both fields show the error colour.
 */
#include "platform/toolkit/material/pickers/time_picker_dialog.h"

#include <string>

#include "platform/toolkit/material/buttons/buttons.h"
#include "platform/toolkit/material/ink/ink_surface.h"
#include "platform/toolkit/material/style/elevation.h"
#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/editing/text_controller.h"
#include "platform/toolkit/widgets/editing/text_field.h"
#include "platform/toolkit/widgets/overlay/dialog.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jw::ui {
namespace {

// For 0 to 99 only; pads to two digits, so 5 gives "05". Used for the minute text.
std::string twoDigits(int value) {
  return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
}

// Carries the starting time into the dialog; all editing happens in the state.
struct TimePickerDialog {
  TimeOfDay initial;

  std::unique_ptr<StateBase> createState() const;
};

class TimePickerDialogState final : public State<TimePickerDialog> {
 public:
  // Layout: a title, then a row with the hour field, a colon, the minute field and the AM/PM
  // toggle, then the buttons; only the hour field takes the focus at first.
  Control build(BuildContext& context) override {
    const Theme& theme = Theme::of(context);
    return Container{
        .padding = EdgeInsets::all(24),
        .decoration = BoxDecoration{.color = theme.colors.surfaceContainerHigh,
                                    .borderRadius = BorderRadius::all(28),
                                    .shadows = shadowsOf(Elevation::level3, theme.colors.shadow)},
        .child =
            Column{.crossAxisAlignment = CrossAxisAlignment::start,
                   .mainAxisSize = MainAxisSize::min,
                   .children =
                       {
                           Text{.text = "Enter time",
                                .style = theme.text.labelMedium.merge({.color = theme.hint()})},
                           SizedBox{.height = 20},
                           Row{.crossAxisAlignment = CrossAxisAlignment::start,
                               .mainAxisSize = MainAxisSize::min,
                               .children =
                                   {
                                       field(theme, hour_, "Hour", true),
                                       SizedBox{
                                           .width = 24,
                                           .height = 72,
                                           .child =
                                               Center{.child = Text{.text = ":", .style = theme.text.displayMedium}}},
                                       field(theme, minute_, "Minute", false),
                                       SizedBox{.width = 12},
                                       periodToggle(theme),
                                   }},
                           SizedBox{.height = 16},
                           Row{.mainAxisAlignment = MainAxisAlignment::end,
                               .spacing = 8,
                               .children =
                                   {
                                       TextButton{
                                           .label = "Cancel",
                                           .onPressed =
                                               [this] {
                                                 // Pops with no value, so the future gives none.
                                                 NavigatorController::of(this->context()).pop();
                                               }},
                                       TextButton{.label = "OK",
                                                  .onPressed = [this] { confirm(); }},
                                   }},
                       }}};
  }

 protected:
  // The hour is shown on the 12-hour clock without padding, so hour 0 shows "12"; the minute is
  // padded, so 5 shows "05".
  void setUp() override {
    time_ = control().initial;
    hour_.setText(std::to_string(time_.hourOfPeriod()));
    minute_.setText(twoDigits(time_.minute));
  }

 private:
  // `invalid_` is shared by both fields, so both take the error colour whenever either value
  // fails. A maxLength of 2 matches the two-digit limit of `smallNumber`. Submitting either field
  // runs the same `confirm` as "OK".
  Control field(const Theme& theme, TextController& controller, const char* label, bool autofocus) {
    const Color border = invalid_ ? theme.colors.error : theme.colors.primary;
    return Column{
        .crossAxisAlignment = CrossAxisAlignment::start,
        .mainAxisSize = MainAxisSize::min,
        .spacing = 6,
        .children = {
            Container{.width = 96,
                      .height = 72,
                      .padding = EdgeInsets::symmetric(16, 4),
                      .decoration =
                          BoxDecoration{.color = theme.colors.surfaceContainerHighest,
                                        .border = invalid_ ? std::optional(BorderSide{border, 2})
                                                           : std::nullopt,
                                        .borderRadius = BorderRadius::all(8)},
                      .alignment = Alignment::centerLeft(),
                      .child = TextField{.controller = &controller,
                                         .maxLength = 2,
                                         .autofocus = autofocus,
                                         .action = TextAction::next,
                                         .style = theme.text.displayMedium,
                                         .caretColor = theme.colors.primary,
                                         .selectionColor = theme.colors.primary.withOpacity(0.3),
                                         .onSubmitted = [this](const std::string&) { confirm(); }}},
            Text{.text = label,
                 .style = theme.text.bodySmall.merge(
                     {.color = invalid_ ? theme.colors.error : theme.hint()})},
        }};
  }

  // Two halves stacked vertically, AM with rounded top corners and PM with rounded bottom corners;
  // the chosen half is taken from `time_.isPm()`.
  Control periodToggle(const Theme& theme) {
    auto half = [&](const char* label, bool pm) -> Control {
      const bool chosen = time_.isPm() == pm;
      return InkSurface{
          .container = chosen ? theme.colors.tertiaryContainer : Color::transparent(),
          .content = chosen ? theme.colors.onTertiaryContainer : theme.hint(),
          .radius = pm ? BorderRadius::bottom(8) : BorderRadius::top(8),
          .border = BorderSide{theme.colors.outline, 1},
          .onTap =
              [this, pm] {
                // `withPeriod` keeps the hour of the period, so 3 AM becomes 15; the field texts
                // are not read here, and they take the new half only at `confirm`.
                time_ = time_.withPeriod(pm);
                rebuild();
              },
          .child = SizedBox{
              .width = 52,
              .height = 36,
              .child = Center{.child = Text{.text = label,
                                            .style = theme.text.titleSmall.merge(
                                                {.color = chosen ? theme.colors.onTertiaryContainer
                                                                 : theme.hint()})}}}};
    };
    return Column{.mainAxisSize = MainAxisSize::min,
                  .children = {half("AM", false), half("PM", true)}};
  }

  // The hour is parsed first and the minute is applied to its result, so a failure in either
  // leaves `typed` empty. With `time_` in PM, "9" and "05" give 21:05.
  void confirm() {
    const std::optional<TimeOfDay> withHour = time_.withTypedHour(hour_.text());
    const std::optional<TimeOfDay> typed =
        withHour ? withHour->withTypedMinute(minute_.text()) : std::nullopt;
    if (!typed) {
      invalid_ = true;
      // In this state `invalid_` is only ever set to true, here; nothing resets it.
      rebuild();
      return;
    }
    // On success the dialog closes at once with the parsed time.
    NavigatorController::of(this->context()).pop(*typed);
  }

  // Holds the AM/PM half; its hour and minute are replaced by the typed values at `confirm`.
  TimeOfDay time_{};
  TextController hour_;
  TextController minute_;
  bool invalid_ = false;
};

std::unique_ptr<StateBase> TimePickerDialog::createState() const {
  return std::make_unique<TimePickerDialogState>();
}

}  // namespace

// Captures `initial` by value because the builder may run after this call returns; the `TimeOfDay`
// popped by `confirm` becomes the future's value.
async::Future<std::optional<TimeOfDay>> showTimePicker(BuildContext& context, TimeOfDay initial) {
  return showDialog<TimeOfDay>(context, [initial](BuildContext&) -> Control {
    return TimePickerDialog{.initial = initial};
  });
}

}  // namespace jw::ui
