/* The toolkit's Windows engine library (toolkit_engine.dll) as a host program uses it.
 *
 * A host makes an engine project, creates a view controller from it (which creates the engine,
 * loads the application module and starts it), makes the view's window its child, offers the
 * view controller every message of its top-level window, and destroys the view controller when
 * its window goes. Everything runs on the thread that created the view controller, which must
 * run a message loop.
 *
 * Paths are UTF-16; a relative path is taken from the folder of the running program, whatever
 * the current folder is. */
#ifndef JW_WINDOWS_ENGINE_H
#define JW_WINDOWS_ENGINE_H

#include <windows.h>

#include "platform/engine/win32/jw_plugin_registrar.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(JW_BUILDING_ENGINE)
#define JW_ENGINE_EXPORT __declspec(dllexport)
#else
#define JW_ENGINE_EXPORT __declspec(dllimport)
#endif

#define JW_ENGINE_PROJECT_VERSION 1u

typedef struct JwEngineProject {
  uint32_t version;
  uint32_t size;
  /* The toolkit's asset folder (fonts/, images/). */
  const wchar_t* assets_path;
  /* The engine's Unicode data file, "icudtl.dat". */
  const wchar_t* icu_data_path;
  /* The application module, "app.so". */
  const wchar_t* app_module_path;
  /* The module's entry; null or empty for the default. */
  const char* entry_point;
  /* Handed to the application's entry as they are: UTF-8 texts. */
  size_t argument_count;
  const char* const* arguments;
} JwEngineProject;

typedef struct JwViewController JwViewController;
typedef struct JwWindowsEngine JwWindowsEngine;
typedef struct JwWindowsView JwWindowsView;

/* A view of `width` × `height` physical pixels and an engine made from the project, running the
 * application. Never null; when the engine or the view could not be made, the controller lacks
 * them (and must still be destroyed). */
JW_ENGINE_EXPORT JwViewController* jw_view_controller_create(int width, int height,
                                                             const JwEngineProject* project);
/* Ends the view and the engine: the application stops, the plugins are told, the window goes. */
JW_ENGINE_EXPORT void jw_view_controller_destroy(JwViewController* controller);
/* Null when creation failed. */
JW_ENGINE_EXPORT JwWindowsEngine* jw_view_controller_get_engine(JwViewController* controller);
JW_ENGINE_EXPORT JwWindowsView* jw_view_controller_get_view(JwViewController* controller);
/* The application is asked for a frame. */
JW_ENGINE_EXPORT void jw_view_controller_force_redraw(JwViewController* controller);
/* Offers a message of the top-level window. Returns non-zero when the engine handled it; the
 * window procedure must then return `*result` and do nothing else. The engine handles WM_CLOSE
 * (the application decides when the window closes) and watches others without handling them. */
JW_ENGINE_EXPORT BOOL jw_view_controller_handle_top_level_message(JwViewController* controller,
                                                                  HWND window, UINT message,
                                                                  WPARAM wparam, LPARAM lparam,
                                                                  LRESULT* result);

/* The view's window, to be made a child of the host's window. */
JW_ENGINE_EXPORT HWND jw_view_get_window(JwWindowsView* view);

/* The installed fonts changed. */
JW_ENGINE_EXPORT void jw_engine_reload_system_fonts(JwWindowsEngine* engine);
/* Runs `callback` once, after the engine has presented its next frame; replaces a callback not
 * yet run. */
JW_ENGINE_EXPORT void jw_engine_set_next_frame_callback(JwWindowsEngine* engine,
                                                        void (*callback)(void* user), void* user);
/* The registrar for a plugin of that name; the same one for the same name. */
JW_ENGINE_EXPORT JwPluginRegistrar* jw_engine_get_registrar_for_plugin(JwWindowsEngine* engine,
                                                                       const char* plugin_name);

/* The monitor's DPI; 96 means 100 %. */
JW_ENGINE_EXPORT UINT jw_get_dpi_for_monitor(HMONITOR monitor);
/* The engine's own output streams follow the process's standard output and error again, after
 * the host pointed them at a new console. */
JW_ENGINE_EXPORT void jw_resync_output_streams(void);

#ifdef __cplusplus
}
#endif

#endif
