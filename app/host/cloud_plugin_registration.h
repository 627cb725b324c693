#pragma once

#include "platform/engine/win32/jw_plugin_registrar.h"

// The three cloud plugins, linked into the program with the cloud SDK and its embedded backend,
// whose data lives in the user's local application-data folder. The three share one SDK while
// the engine runs. A plugin that cannot start registers nothing: the application's calls on its
// channel then go unanswered ("not handled").
void CloudDatabasePluginRegisterWithRegistrar(JwPluginRegistrar* registrar);
void CloudAuthPluginRegisterWithRegistrar(JwPluginRegistrar* registrar);
void CloudCorePluginRegisterWithRegistrar(JwPluginRegistrar* registrar);
