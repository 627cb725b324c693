// The C functions of toolkit_engine.dll: handles are the engine's own objects.
#include "platform/engine/win32/windows_api.h"

#include <iostream>
#include <string>
#include <vector>

#include "platform/engine/win32/jw_windows_engine.h"
#include "platform/engine/win32/system_settings.h"
#include "platform/engine/win32/view_controller.h"

namespace {

using jw::engine::win32::EngineView;
using jw::engine::win32::ProjectFiles;
using jw::engine::win32::ViewController;
using jw::engine::win32::WindowsEngine;

// Each opaque handle type is the engine object itself, reinterpreted. These three overloads let
// every export write of(handle) whatever the handle's kind, so a handle must come from the
// matching create or get function.
ViewController* of(JwViewController* controller) {
  return reinterpret_cast<ViewController*>(controller);
}
WindowsEngine* of(JwWindowsEngine* engine) {
  return reinterpret_cast<WindowsEngine*>(engine);
}
EngineView* of(JwWindowsView* view) {
  return reinterpret_cast<EngineView*>(view);
}

// The folder of the running program, against which relative project paths are taken.
std::filesystem::path programFolder() {
  // The buffer starts at MAX_PATH wide characters. When the path does not fit, GetModuleFileNameW
  // truncates it and returns the full buffer size, so the loop doubles the buffer (260, then 520,
  // and so on) until the returned length is shorter than the buffer.
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length < buffer.size()) {
      buffer.resize(length);
      // parent_path drops the executable's own file name and keeps its folder.
      return std::filesystem::path(buffer).parent_path();
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::filesystem::path resolved(const wchar_t* path) {
  // A null path becomes empty, which resolves to the program folder itself.
  std::filesystem::path given(path != nullptr ? path : L"");
  // Relative paths are joined to the program's folder rather than the current directory, so a
  // host's working directory does not matter.
  return given.is_absolute() ? given : programFolder() / given;
}

ProjectFiles filesOf(const JwEngineProject& project) {
  ProjectFiles files;
  files.assets = resolved(project.assets_path);
  files.icuData = resolved(project.icu_data_path);
  files.appModule = resolved(project.app_module_path);
  // A null entry point becomes the empty string, which the header treats as the default entry.
  files.entryPoint = project.entry_point != nullptr ? project.entry_point : "";
  for (std::size_t i = 0; i < project.argument_count; ++i) {
    // Null arguments are kept as empty strings, so the argument count and positions stay as the
    // host gave them.
    files.arguments.emplace_back(project.arguments[i] != nullptr ? project.arguments[i] : "");
  }
  return files;
}

}  // namespace

extern "C" {

JwViewController* jw_view_controller_create(int width, int height, const JwEngineProject* project) {
  ProjectFiles files;
  // The project is read only when its version matches and its declared size covers the whole
  // struct. Otherwise the files stay default-constructed and a controller is still created.
  if (project != nullptr && project->version == JW_ENGINE_PROJECT_VERSION &&
      project->size >= sizeof(JwEngineProject)) {
    files = filesOf(*project);
  }
  return reinterpret_cast<JwViewController*>(new ViewController(width, height, files));
}

void jw_view_controller_destroy(JwViewController* controller) {
  delete of(controller);
}

JwWindowsEngine* jw_view_controller_get_engine(JwViewController* controller) {
  // The engine may be null when creation failed, and the handle then passes that null through.
  return reinterpret_cast<JwWindowsEngine*>(of(controller)->engine());
}

JwWindowsView* jw_view_controller_get_view(JwViewController* controller) {
  return reinterpret_cast<JwWindowsView*>(of(controller)->view());
}

void jw_view_controller_force_redraw(JwViewController* controller) {
  // Skips the redraw when the controller has no engine.
  if (WindowsEngine* engine = of(controller)->engine()) {
    engine->forceRedraw();
  }
}

BOOL jw_view_controller_handle_top_level_message(JwViewController* controller, HWND window,
                                                 UINT message, WPARAM wparam, LPARAM lparam,
                                                 LRESULT* result) {
  LRESULT answer = 0;
  // topLevelMessage reports through its bool return whether it handled the message. `*result` is
  // written only in that case, so the host's value is untouched when FALSE is returned.
  if (!of(controller)->topLevelMessage(window, message, wparam, lparam, answer)) {
    return FALSE;
  }
  *result = answer;
  return TRUE;
}

HWND jw_view_get_window(JwWindowsView* view) {
  return of(view)->window();
}

void jw_engine_reload_system_fonts(JwWindowsEngine* engine) {
  of(engine)->reloadFonts();
}

void jw_engine_set_next_frame_callback(JwWindowsEngine* engine, void (*callback)(void* user),
                                       void* user) {
  // The C function and its user pointer are wrapped in one std::function. A null callback passes
  // an empty function instead.
  of(engine)->setNextFrameCallback(callback == nullptr ? std::function<void()>()
                                                       : [callback, user] { callback(user); });
}

JwPluginRegistrar* jw_engine_get_registrar_for_plugin(JwWindowsEngine* engine,
                                                      const char* plugin_name) {
  // A null plugin name is looked up as the empty name. The returned pointer is the registrar's own
  // table.
  return of(engine)->registrarFor(plugin_name != nullptr ? plugin_name : "").table();
}

UINT jw_get_dpi_for_monitor(HMONITOR monitor) {
  return jw::engine::win32::monitorDpi(monitor);
}

void jw_resync_output_streams(void) {
  // The C streams are the runtime's, shared with the host; the C++ ones are this library's own
  // and may have failed while there was no console.
  std::ios_base::sync_with_stdio(true);
  // Clearing resets failure bits left from writes made while no console was attached; without this
  // the streams would stay silent after the resync.
  for (std::ostream* stream : {&std::cout, &std::cerr, &std::clog}) {
    stream->clear();
  }
  for (std::wostream* stream : {&std::wcout, &std::wcerr, &std::wclog}) {
    stream->clear();
  }
}

}  // extern "C"
