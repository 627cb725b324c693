/* The protected-storage plugin (protected_storage_plugin.dll): named texts kept for the current
 * Windows user, encrypted with the system's data protection, on the channel
 * "jotwell/protected_storage". Methods, with a map of arguments: "read" {key} gives the text or
 * null; "write" {key, value} and "delete" {key} give null. The store is a file of its own in
 * the user's data folder. */
#ifndef JW_PROTECTED_STORAGE_PLUGIN_H
#define JW_PROTECTED_STORAGE_PLUGIN_H

#include "platform/engine/win32/jw_plugin_registrar.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(JW_BUILDING_PROTECTED_STORAGE_PLUGIN)
#define JW_PROTECTED_STORAGE_EXPORT __declspec(dllexport)
#else
#define JW_PROTECTED_STORAGE_EXPORT __declspec(dllimport)
#endif

JW_PROTECTED_STORAGE_EXPORT void ProtectedStoragePluginRegisterWithRegistrar(
    JwPluginRegistrar* registrar);

#ifdef __cplusplus
}
#endif

#endif
