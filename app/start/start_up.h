#pragma once

#include <functional>
#include <string>

#include "platform/async/future.h"

namespace jotwell {

// What the start-up hands to the user-interface toolkit.
struct StartSteps {
  // Binds the toolkit to the engine; nothing reaches the native side before it.
  std::function<void()> initializeToolkit;
  // Runs the root object inside the state container's root scope.
  std::function<void()> showRoot;
  // Shows a bare page with the text of the failure that stopped the start.
  std::function<void(const std::string& failureText)> showFailure;
};

// The application's start, on the event loop, each step awaited before the next: the toolkit,
// the cloud project's default app with this build's options, the database settings (persistent
// cache without a size limit), the reminder service, the automatic sign-in with the remembered
// credentials, then the root object. A failure of any step reaches the loop's handler for
// uncaught errors and is then shown by showFailure, so the window still appears; the future then
// completes without a failure of its own.
jw::async::Future<void> startUp(StartSteps steps);

}  // namespace jotwell
