#pragma once

#include <optional>
#include <utility>

#include "platform/async/future.h"
#include "platform/toolkit/widgets/basic/center.h"
#include "platform/toolkit/widgets/navigation/navigator.h"

namespace jw::ui {

// The colour a modal dialog's barrier lays over the page below.
inline constexpr Color kDialogBarrier{0x8A000000};

// Shows `content` (built each time the dialog builds) centred over a barrier, as a page of the
// navigator above `context`. The future gives the value the dialog is popped with
// (NavigatorController::pop(value)), or none when it is closed otherwise: a press outside it,
// Escape, or a value of another type.
template <class T>
async::Future<std::optional<T>> showDialog(BuildContext& context,
                                           std::function<Control(BuildContext&)> content) {
  return NavigatorController::of(context).push<T>(Route{
      .builder = [content = std::move(content)](
                     BuildContext& c) { return Control(Center{.child = content(c)}); },
      .opaque = false,
      .barrierColor = kDialogBarrier,
      .barrierDismissible = true,
  });
}

}  // namespace jw::ui
