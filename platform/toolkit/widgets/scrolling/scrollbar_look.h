#pragma once

#include "platform/toolkit/painting/color.h"

namespace jw::ui {

// How the scroll bars below look and when they show, given as inherited data by a design layer
// (the application frame); a Scrollbar without one uses its own colour and thickness and shows
// whenever its content does not fit.
struct ScrollbarLook {
  Color color{0x66000000};
  // While the pointer is over the thumb or drags it.
  Color activeColor{0x99000000};
  double thickness = 6;
  // Shown only while the view scrolls (and briefly after), while the pointer is over the view,
  // and while the thumb is dragged.
  bool onlyWhenActive = false;

  friend bool operator==(const ScrollbarLook&, const ScrollbarLook&) = default;
};

}  // namespace jw::ui
