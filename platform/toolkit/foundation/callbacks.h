#pragma once

#include <functional>

#include "platform/async/future.h"

namespace jw::ui {

// What controls call back: run and forget, run with a value, or run and report completion.
using Callback = std::function<void()>;
template <class T>
using ValueChanged = std::function<void(T)>;
using AsyncCallback = std::function<async::Future<void>()>;

}  // namespace jw::ui
