// The application module's entry: the engine loads this module, calls jw_app_main with its
// function table and, once it has accepted the callbacks, runs `main` on the event loop.
#include <cstddef>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "jotwell_app.h"
#include "platform/async/errors.h"
#include "platform/async/event_loop.h"
#include "platform/cloud/client/cloud_app.h"
#include "platform/engine/abi/jw_engine_abi.h"
#include "platform/state/root_scope.h"
#include "platform/toolkit/material/scaffold/scaffold.h"
#include "platform/toolkit/material/theme/app_frame.h"
#include "platform/toolkit/services/engine_link.h"
#include "platform/toolkit/services/engine_messenger.h"
#include "platform/toolkit/widgets/app_binding.h"
#include "platform/toolkit/widgets/providers/state_root.h"
#include "platform/toolkit/widgets/widgets.h"
#include "start/start_up.h"

namespace jotwell {
namespace {

using namespace jw::ui;

// What lives for the whole run: the channels to the native plugins and the state of every
// provider. Made when the engine starts the application, gone when it stops it.
struct Run {
  std::unique_ptr<EngineMessenger> messenger;
  std::unique_ptr<jw::state::RootScope> scope;
};

Run& run() {
  static Run instance;
  return instance;
}

// Failures nobody awaits (a user action's, or the start's) go to standard error, which the host
// attaches to its parent's console; the user sees nothing of them.
void reportToStandardError(std::exception_ptr error) {
  std::fprintf(stderr, "Uncaught error: %s\n", jw::async::errorText(error).c_str());
  std::fflush(stderr);
}

void bindChannels() {
  run().messenger = std::make_unique<EngineMessenger>(EngineLink::api());
  jw::cloud::CloudApp::useMessenger(*run().messenger);
}

void showRoot() {
  run().scope = std::make_unique<jw::state::RootScope>();
  runApp(stateRoot(*run().scope, JotwellApp{}));
}

// The window must still appear when the start fails, so that it can be closed.
void showFailure(const std::string& failureText) {
  runApp(AppFrame{
      .title = "Jotwell",
      .lightTheme = jotwellTheme(Brightness::light),
      .darkTheme = jotwellTheme(Brightness::dark),
      .home = Scaffold{.body = Center{.child = Text{.text = failureText}}},
  });
}

// The engine stops the application: the tree goes first, then the state it watched, then the
// cloud clients and the channels they used, all while the toolkit still runs.
void endRun() noexcept {
  try {
    if (AppBinding::isRunning()) {
      AppBinding::instance().show(SizedBox{});
      static_cast<void>(AppBinding::instance().view().drawFrame());
    }
    run().scope.reset();
    jw::cloud::CloudApp::reset();
    run().messenger.reset();
  } catch (...) {
    reportToStandardError(std::current_exception());
  }
}

void (*stopToolkit)(void* user) = nullptr;

void stopApplication(void* user) {
  endRun();
  if (stopToolkit != nullptr) {
    stopToolkit(user);
  }
}

}  // namespace

void main() {
  jw::async::EventLoop::current().setUncaughtErrorHandler(&reportToStandardError);
  static_cast<void>(startUp(StartSteps{
      .initializeToolkit = &bindChannels,
      .showRoot = &showRoot,
      .showFailure = &showFailure,
  }));
}

}  // namespace jotwell

extern "C" JW_APP_EXPORT JwResult jw_app_main(const JwEngineApi* engine,
                                              JwAppCallbacks* callbacks) {
  const JwResult entered = jw::ui::enterModule(engine, callbacks, &jotwell::main);
  if (entered == JW_OK &&
      callbacks->size >= offsetof(JwAppCallbacks, stop) + sizeof(callbacks->stop)) {
    jotwell::stopToolkit = callbacks->stop;
    callbacks->stop = &jotwell::stopApplication;
  }
  return entered;
}
