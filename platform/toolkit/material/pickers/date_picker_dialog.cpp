/*
 * Builds a modal date picker dialog. `showDatePicker` opens a dialog whose builder makes a
 * `DatePickerDialog`, and that control's state holds the selected day and the month on show.
 * `setUp` clamps the initial day into the selectable range and opens on its month. The arrow
 * buttons move the month through `turn`, day cells change the selection, and each change rebuilds
 * the whole dialog. The grid takes its layout from `SelectableDays::monthPage` and asks the range
 * which days may be picked; "OK" pops the navigator with the selected day and "Cancel" pops with
 * nothing.
 */
#include "platform/toolkit/material/pickers/date_picker_dialog.h"

#include <array>
#include <string>

#include "platform/toolkit/material/buttons/buttons.h"
#include "platform/toolkit/material/buttons/icon_button.h"
#include "platform/toolkit/material/containment/divider.h"
#include "platform/toolkit/material/ink/ink_surface.h"
#include "platform/toolkit/material/style/elevation.h"
#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/overlay/dialog.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jw::ui {
namespace {

using namespace std::chrono;

// Side of every weekday and day cell; day cells round to a circle of radius kCell / 2 = 20.
constexpr double kCell = 40;
// Indexed by month number minus one (January is 1, so index 0).
constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char*, 12> kMonthShort = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Indexed by `weekday::c_encoding()`, where Sunday is 0.
constexpr std::array<const char*, 7> kWeekdayShort = {"Sun", "Mon", "Tue", "Wed",
                                                      "Thu", "Fri", "Sat"};
// One letter per column, Sunday first, matching the column order of `monthPage`; seven letters
// line up with seven day cells because both rows use spaceBetween at the same cell width.
constexpr std::array<const char*, 7> kWeekdayLetters = {"S", "M", "T", "W", "T", "F", "S"};

// Expects a real date, since its weekday and month index the tables directly; the day is printed
// without padding, so a Tuesday the 5th of March reads "Tue, Mar 5".
std::string headline(year_month_day day) {
  return std::string(kWeekdayShort[weekday(sys_days(day)).c_encoding()]) + ", " +
         kMonthShort[static_cast<unsigned>(day.month()) - 1] + ' ' +
         std::to_string(static_cast<unsigned>(day.day()));
}

// Full month name followed by the year as a signed number.
std::string monthTitle(year_month month) {
  return std::string(kMonthNames[static_cast<unsigned>(month.month()) - 1]) + ' ' +
         std::to_string(static_cast<int>(month.year()));
}

// Carries the range and the initial day into the dialog; the state below does all the work.
struct DatePickerDialog {
  SelectableDays days;
  year_month_day initial;

  std::unique_ptr<StateBase> createState() const;
};

class DatePickerDialogState final : public State<DatePickerDialog> {
 public:
  // Rebuilt whole on each change; the headline follows `selected_`, while the title and grid
  // follow `month_`, so the two can show different months.
  Control build(BuildContext& context) override {
    const Theme& theme = Theme::of(context);
    const SelectableDays& days = control().days;
    return Container{
        .width = 328,
        .decoration = BoxDecoration{.color = theme.colors.surfaceContainerHigh,
                                    .borderRadius = BorderRadius::all(28),
                                    .shadows = shadowsOf(Elevation::level3, theme.colors.shadow)},
        .child = Column{
            .crossAxisAlignment = CrossAxisAlignment::stretch,
            .mainAxisSize = MainAxisSize::min,
            .children = {
                Padding{.padding = EdgeInsets{.left = 24, .top = 16, .right = 12, .bottom = 12},
                        .child = Column{.crossAxisAlignment = CrossAxisAlignment::start,
                                        .mainAxisSize = MainAxisSize::min,
                                        .spacing = 28,
                                        .children = {
                                            Text{.text = "Select date",
                                                 .style = theme.text.labelLarge.merge(
                                                     {.color = theme.hint()})},
                                            Text{.text = headline(selected_),
                                                 .style = theme.text.headlineLarge},
                                        }}},
                Divider{},
                Padding{.padding = EdgeInsets{.left = 24, .top = 4, .right = 12},
                        .child = Row{.children = {
                                         Expanded{.child = Text{.text = monthTitle(month_),
                                                                .style = theme.text.titleSmall}},
                                         IconButton{.icon = icons::chevron_left,
                                                    .onPressed = month_ > days.firstMonth()
                                                                     ? Callback([this] { turn(-1); })
                                                                     : Callback()},
                                         IconButton{.icon = icons::chevron_right,
                                                    .onPressed = month_ < days.lastMonth()
                                                                     ? Callback([this] { turn(1); })
                                                                     : Callback()},
                                     }}},
                Padding{.padding = EdgeInsets::symmetric(12, 0), .child = weekdayRow(theme)},
                Padding{.padding = EdgeInsets::symmetric(12, 0), .child = dayGrid(theme)},
                Padding{.padding = EdgeInsets{.left = 12, .top = 8, .right = 12, .bottom = 12},
                        .child = Row{.mainAxisAlignment = MainAxisAlignment::end,
                                     .spacing = 8,
                                     .children = {
                                         TextButton{.label = "Cancel",
                                                    .onPressed =
                                                        [this] {
                                                          // Pops with no value, so the future gives none.
                                                          NavigatorController::of(this->context()).pop();
                                                        }},
                                         TextButton{.label = "OK",
                                                    .onPressed =
                                                        [this] {
                                                          // Pops with `selected_`, which may lie in a month
                                                          // other than the one on show.
                                                          NavigatorController::of(this->context()).pop(
                                                              selected_);
                                                        }},
                                     }}},
            }}};
  }

 protected:
  // The selection starts clamped into the range and `month_` starts at its month, so the first
  // page shown holds the selection; `year / month` builds a `year_month`.
  void setUp() override {
    selected_ = control().days.clamp(control().initial);
    month_ = selected_.year() / selected_.month();
  }

 private:
  // Reached only from the arrows, which get no callback at the range's first or last month, so
  // `month_` stays between `firstMonth` and `lastMonth`; `year_month` arithmetic carries the year,
  // so December plus one is January of the next year.
  void turn(int months) {
    month_ += std::chrono::months(months);
    rebuild();
  }

  // Reads no state, so it is const; it is the same for every month.
  Control weekdayRow(const Theme& theme) const {
    std::vector<Control> cells;
    for (const char* letter : kWeekdayLetters) {
      cells.push_back(
          SizedBox{.width = kCell,
                   .height = kCell,
                   .child = Center{.child = Text{.text = letter, .style = theme.text.bodySmall}}});
    }
    return Row{.mainAxisAlignment = MainAxisAlignment::spaceBetween, .children = std::move(cells)};
  }

  // Always six rows of seven, even for a month that fits in four or five weeks, so the dialog
  // keeps one height as the months turn; `week * 7 + d` walks the 42 cells row by row.
  Control dayGrid(const Theme& theme) {
    const auto page = SelectableDays::monthPage(month_);
    std::vector<Control> weeks;
    for (std::size_t week = 0; week < 6; ++week) {
      std::vector<Control> cells;
      for (std::size_t d = 0; d < 7; ++d) {
        cells.push_back(dayCell(theme, page[week * 7 + d]));
      }
      weeks.push_back(
          Row{.mainAxisAlignment = MainAxisAlignment::spaceBetween, .children = std::move(cells)});
    }
    return Column{.mainAxisSize = MainAxisSize::min, .children = std::move(weeks)};
  }

  // An empty cell is a blank box of the same size so that the columns stay aligned.
  Control dayCell(const Theme& theme, std::optional<year_month_day> day) {
    if (!day) {
      return SizedBox{.width = kCell, .height = kCell};
    }
    const bool selectable = control().days.contains(*day);
    const bool selected = *day == selected_;
    Color text = selected ? theme.colors.onPrimary : theme.colors.onSurface;
    // Days outside the range take onSurface at 38% opacity, overriding the selected colour, and
    // they get no tap callback below.
    if (!selectable) {
      text = theme.colors.onSurface.withOpacity(0.38);
    }
    return SizedBox{
        .width = kCell,
        .height = kCell,
        .child = InkSurface{
            .container = selected ? theme.colors.primary : Color::transparent(),
            .content = selected ? theme.colors.onPrimary : theme.colors.onSurface,
            .radius = BorderRadius::all(kCell / 2),
            .onTap = selectable ? Callback([this, d = *day] {
              // The day is captured by value because the callback outlives this call; tapping
              // changes only the selection, and `month_` stays as it is.
              selected_ = d;
              rebuild();
            })
                                : Callback(),
            .child = Center{.child = Text{.text = std::to_string(static_cast<unsigned>(day->day())),
                                          .style = theme.text.bodyLarge.merge({.color = text})}}}};
  }

  // Set in `setUp`; changed only by taps on selectable days.
  year_month_day selected_{};
  // The month whose page the grid shows.
  year_month month_{};
};

std::unique_ptr<StateBase> DatePickerDialog::createState() const {
  return std::make_unique<DatePickerDialogState>();
}

}  // namespace

// Captures `days` and `initial` by value because the builder may run after this call returns; the
// `year_month_day` popped by "OK" becomes the future's value.
async::Future<std::optional<year_month_day>> showDatePicker(BuildContext& context,
                                                            SelectableDays days,
                                                            year_month_day initial) {
  return showDialog<year_month_day>(context, [days, initial](BuildContext&) -> Control {
    return DatePickerDialog{.days = days, .initial = initial};
  });
}

}  // namespace jw::ui
