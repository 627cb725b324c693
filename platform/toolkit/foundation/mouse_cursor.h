#pragma once

namespace jw::ui {

// The mouse pointer's shape over a region; `defer` leaves it to the regions beneath.
enum class MouseCursor { defer, basic, click, text, grab, grabbing, forbidden, none };

}  // namespace jw::ui
