#pragma once

#include "platform/engine/win32/jw_windows_engine.h"

// Registers the native plugins whose channels the application uses with the engine, in order:
// the cloud database, authentication, the cloud core, protected storage.
void RegisterGeneratedPlugins(JwWindowsEngine* registry);
