/*
 * Fetches the engine's registrar for each native plugin by its name and hands it to that plugin's
 * registration function, so that each channel the application uses has a native handler.
 */
#include "generated_plugin_registrant.h"

#include "cloud_plugin_registration.h"
#include "platform/protected_storage_plugin/protected_storage_plugin.h"

void RegisterGeneratedPlugins(JwWindowsEngine* registry) {
  CloudDatabasePluginRegisterWithRegistrar(
      jw_engine_get_registrar_for_plugin(registry, "CloudDatabasePlugin"));
  CloudAuthPluginRegisterWithRegistrar(
      jw_engine_get_registrar_for_plugin(registry, "CloudAuthPlugin"));
  CloudCorePluginRegisterWithRegistrar(
      jw_engine_get_registrar_for_plugin(registry, "CloudCorePlugin"));
  ProtectedStoragePluginRegisterWithRegistrar(
      jw_engine_get_registrar_for_plugin(registry, "ProtectedStoragePlugin"));
}
